# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED=list.txt [-DSTRIP_WITH=readelf] -P install_tree.cmake
# Installs the build into an empty PREFIX and fails unless every path in
# EXPECTED (one a line, relative to PREFIX) is there as a regular file. With
# STRIP_WITH it installs with --strip and fails unless the installed program
# has neither a symbol table nor debugging information, as readelf lists its
# sections.
file(REMOVE_RECURSE "${PREFIX}")
set(strip "")
if(STRIP_WITH)
    set(strip --strip)
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" ${strip}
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

if(STRIP_WITH)
    execute_process(COMMAND "${STRIP_WITH}" --section-headers --wide "${PREFIX}/bin/tyrecalc"
        OUTPUT_VARIABLE sections RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${STRIP_WITH} could not read ${PREFIX}/bin/tyrecalc")
    endif()
    if(sections MATCHES "\\.(symtab|debug_[a-z]+)")
        message(FATAL_ERROR "cmake --install --strip left a ${CMAKE_MATCH_0} section in bin/tyrecalc")
    endif()
    message(STATUS "bin/tyrecalc installed without symbols or debugging information")
endif()
