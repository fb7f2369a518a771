# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DAPPSTREAMCLI=program -DFILE=file -P appstream_pedantic.cmake
# Validates AppStream metadata with every remark on, down to the pedantic
# ones, and fails on any remark but the one that each AppStream release makes
# of the developer's other form: the metadata names the developer both ways,
# <developer> for AppStream 1.0 (Debian 13) and <developer_name> for 0.16
# (Debian 12), so that the software centres of both show it.
if(NOT EXISTS "${FILE}")
    message(FATAL_ERROR "${FILE} does not exist")
endif()
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --pedantic --no-color "${FILE}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX MATCHALL "(^|\n)[EWIP]: [^\n]*" remarks "${output}")
list(FILTER remarks EXCLUDE REGEX "^\n?I: [^:]+:[0-9]+: (unknown-tag developer|developer-name-tag-deprecated)$")
if(NOT result EQUAL 0 OR remarks)
    message(FATAL_ERROR "${APPSTREAMCLI} validate --pedantic ${FILE} (exit ${result}):\n${output}")
endif()
