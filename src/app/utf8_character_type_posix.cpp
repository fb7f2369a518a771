// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/utf8_character_type.h"

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <utility>

namespace {

bool isUtf8(const char* codeset)
{
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Qt sets the locale from the environment once more when it starts, so the
// choice goes into the environment. LC_ALL would override LC_CTYPE there: it
// is replaced by each category's own value.
void setCharacterTypeInEnvironment(const std::string& ctype)
{
    if (const char* all = std::getenv("LC_ALL"); all && *all) {
        static constexpr std::array<std::pair<int, const char*>, 12> categories {{
            {LC_NUMERIC, "LC_NUMERIC"},
            {LC_TIME, "LC_TIME"},
            {LC_COLLATE, "LC_COLLATE"},
            {LC_MONETARY, "LC_MONETARY"},
            {LC_MESSAGES, "LC_MESSAGES"},
            {LC_PAPER, "LC_PAPER"},
            {LC_NAME, "LC_NAME"},
            {LC_ADDRESS, "LC_ADDRESS"},
            {LC_TELEPHONE, "LC_TELEPHONE"},
            {LC_MEASUREMENT, "LC_MEASUREMENT"},
            {LC_IDENTIFICATION, "LC_IDENTIFICATION"},
            {LC_CTYPE, "LC_CTYPE"},
        }};
        for (const auto& [category, name] : categories)
            if (const char* value = std::setlocale(category, nullptr))
                setenv(name, value, 1);
        unsetenv("LC_ALL");
    }
    setenv("LC_CTYPE", ctype.c_str(), 1);
}

} // namespace

void useUtf8CharacterType()
{
    // A locale that is not installed counts as C.
    if (!std::setlocale(LC_ALL, ""))
        std::setlocale(LC_ALL, "C");
    if (isUtf8(nl_langinfo(CODESET)))
        return;
    std::string base = std::setlocale(LC_CTYPE, nullptr);
    base = base.substr(0, base.find_first_of(".@"));
    for (const std::string& candidate : {base + ".UTF-8", std::string("C.UTF-8")}) {
        if (std::setlocale(LC_CTYPE, candidate.c_str()) && isUtf8(nl_langinfo(CODESET))) {
            setCharacterTypeInEnvironment(candidate);
            return;
        }
    }
}
