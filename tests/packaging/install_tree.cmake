# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED=list.txt -P install_tree.cmake
# Installs the build into an empty PREFIX and fails unless every path in
# EXPECTED (one a line, relative to PREFIX) is there as a regular file.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

file(STRINGS "${EXPECTED}" expected)
set(missing "")
foreach(path IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${path}" OR IS_DIRECTORY "${PREFIX}/${path}")
        list(APPEND missing "${path}")
    endif()
endforeach()
if(missing)
    string(REPLACE ";" "\n  " missing "${missing}")
    message(FATAL_ERROR "not installed:\n  ${missing}")
endif()
list(LENGTH expected count)
message(STATUS "all ${count} expected files installed under ${PREFIX}")
