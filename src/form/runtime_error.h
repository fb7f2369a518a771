// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one error of the core. It ends the running handler at the failing
// statement; the window reports it with its number and message, and the model
// keeps whatever the handler wrote before it.
#pragma once

#include <stdexcept>
#include <string>

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const std::string& message);

    // Error 6, "Overflow": a result outside the range that can be held.
    static RuntimeError Overflow();

    int number() const noexcept { return m_number; }

private:
    int m_number;
};
