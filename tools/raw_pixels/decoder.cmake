# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# tyrecalc_decode_picture(SOURCE FORMAT WIDTH HEIGHT OUTPUT)
# A build step that decodes SOURCE with the picture decoder (raw_pixels.cpp)
# into OUTPUT. The decoder runs on the machine that builds, so a cross build
# makes its own for that machine with the host's compiler and Qt, or takes one
# built before, as TYRECALC_HOST_RAW_PIXELS.
include_guard(GLOBAL)

set(TYRECALC_HOST_RAW_PIXELS "" CACHE FILEPATH
    "A tyrecalc_raw_pixels built for this machine, for cross builds (empty: build one)")
if(NOT CMAKE_CROSSCOMPILING)
    add_subdirectory("${CMAKE_CURRENT_LIST_DIR}" "${PROJECT_BINARY_DIR}/tools/raw_pixels")
    set(tyrecalc_raw_pixels $<TARGET_FILE:tyrecalc_raw_pixels>)
    set(tyrecalc_raw_pixels_target tyrecalc_raw_pixels)
elseif(TYRECALC_HOST_RAW_PIXELS)
    set(tyrecalc_raw_pixels "${TYRECALC_HOST_RAW_PIXELS}")
    set(tyrecalc_raw_pixels_target "${TYRECALC_HOST_RAW_PIXELS}")
else()
    include(ExternalProject)
    set(tyrecalc_raw_pixels "${PROJECT_BINARY_DIR}/tools/raw_pixels/tyrecalc_raw_pixels")
    # No toolchain file passed on: the host's compiler and the host's Qt.
    ExternalProject_Add(tyrecalc_host_raw_pixels
        SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}"
        BINARY_DIR "${PROJECT_BINARY_DIR}/tools/raw_pixels"
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=c++
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS "${tyrecalc_raw_pixels}"
        BUILD_ALWAYS ON)
    set(tyrecalc_raw_pixels_target tyrecalc_host_raw_pixels)
endif()
set_property(GLOBAL PROPERTY tyrecalc_raw_pixels "${tyrecalc_raw_pixels}")
set_property(GLOBAL PROPERTY tyrecalc_raw_pixels_target "${tyrecalc_raw_pixels_target}")

function(tyrecalc_decode_picture source format width height output)
    get_property(decoder GLOBAL PROPERTY tyrecalc_raw_pixels)
    get_property(decoder_target GLOBAL PROPERTY tyrecalc_raw_pixels_target)
    get_filename_component(folder "${output}" DIRECTORY)
    get_filename_component(name "${source}" NAME)
    add_custom_command(OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
        COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
            "${decoder}" "${source}" ${format} ${width} ${height} "${output}"
        DEPENDS ${decoder_target} "${source}"
        COMMENT "Decoding ${name} into ${format}"
        VERBATIM)
endfunction()

# tyrecalc_measure_ground(OUTPUT NAME=SOURCE...)
# A build step that writes OUTPUT, a C++ header naming for each SOURCE picture
# (as NAME) its darkest and its lightest pixel under the window's transparent
# labels. Run again when a picture, the layout or the decoder's source
# changes (a cross build's decoder is a project of its own, whose rebuild
# alone would not say so).
function(tyrecalc_measure_ground output)
    get_property(decoder GLOBAL PROPERTY tyrecalc_raw_pixels)
    get_property(decoder_target GLOBAL PROPERTY tyrecalc_raw_pixels_target)
    set(sources "")
    foreach(entry IN LISTS ARGN)
        string(REGEX REPLACE "^[A-Za-z_][A-Za-z0-9_]*=" "" source "${entry}")
        list(APPEND sources "${source}")
    endforeach()
    set(src "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../src")
    get_filename_component(folder "${output}" DIRECTORY)
    get_filename_component(name "${output}" NAME)
    add_custom_command(OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
        COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
            "${decoder}" ground "${output}" ${ARGN}
        DEPENDS ${decoder_target} ${sources} "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/raw_pixels.cpp"
            "${src}/design/layout.cpp" "${src}/design/layout.h" "${src}/window/colour.cpp" "${src}/window/colour.h"
        COMMENT "Measuring the pictures under the labels into ${name}"
        VERBATIM)
endfunction()

# tyrecalc_make_icon(OUTPUT SIZE=SOURCE...)
# A build step that writes OUTPUT, a Windows icon file holding one image a
# size, each SOURCE taken as it is or scaled down to its SIZE.
function(tyrecalc_make_icon output)
    get_property(decoder GLOBAL PROPERTY tyrecalc_raw_pixels)
    get_property(decoder_target GLOBAL PROPERTY tyrecalc_raw_pixels_target)
    set(sources "")
    foreach(entry IN LISTS ARGN)
        string(REGEX REPLACE "^[0-9]+=" "" source "${entry}")
        list(APPEND sources "${source}")
    endforeach()
    list(REMOVE_DUPLICATES sources)
    get_filename_component(folder "${output}" DIRECTORY)
    get_filename_component(name "${output}" NAME)
    add_custom_command(OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
        COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
            "${decoder}" icons "${output}" ${ARGN}
        DEPENDS ${decoder_target} ${sources}
        COMMENT "Writing the icon ${name}"
        VERBATIM)
endfunction()
