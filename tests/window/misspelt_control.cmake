# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A control named in a table is checked by the compiler: the same entries
# build with a control the form has and fail to build with a misspelt one.
#
#   cmake -DCOMPILER=.. -DSOURCE_DIR=.. -DFILE=.. -P misspelt_control.cmake
function(compile control result output)
    execute_process(
        COMMAND "${COMPILER}" -std=c++20 -fsyntax-only "-I${SOURCE_DIR}/src" "-DCONTROL=${control}" "${FILE}"
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE out)
    set(${result} "${status}" PARENT_SCOPE)
    set(${output} "${out}" PARENT_SCOPE)
endfunction()

compile(Check6 status out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the tables do not take a control the form has:\n${out}")
endif()

compile(Chek6 status out)
if(status EQUAL 0)
    message(FATAL_ERROR "a misspelt control, Chek6, built")
endif()
# GCC says "'Chek6' is not a member of 'Form1'", Clang "no member named 'Chek6'".
if(NOT out MATCHES "Chek6")
    message(FATAL_ERROR "the misspelt control failed to build for another reason:\n${out}")
endif()
