# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DVALIDATOR=program -DFILE=file -P validate_quietly.cmake
# Runs a validator that reports warnings on its output but still exits 0, and
# fails on a non-zero exit or on any output at all.
if(NOT EXISTS "${FILE}")
    message(FATAL_ERROR "${FILE} does not exist")
endif()
execute_process(COMMAND "${VALIDATOR}" "${FILE}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "${VALIDATOR} ${FILE} (exit ${result}):\n${output}")
endif()
