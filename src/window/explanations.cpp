// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/explanations.h"

#include "window/form1_window.h"
#include "window/shown_text.h"

#include <QWidget>

#include <cstddef>
#include <string>
#include <utility>

namespace {

// Puts the design's words on the controls, the same text as tooltip and as accessible description.
// The constructor writes the fixed words once and keeps the result widgets, so the window's
// controls must be built before it runs; show() then rewrites the results' words when their
// standing changes.
void explain(QWidget* widget, const std::string& words)
{
    if (widget == nullptr)
        return;
    const QString text = toQString(words);
    if (widget->toolTip() != text)
        widget->setToolTip(text);
    if (widget->accessibleDescription() != text)
        widget->setAccessibleDescription(text);
}

} // namespace

Explanations::Explanations(Form1Window& window)
    : QObject(&window)
{
    for (const Row& row : Rows) {
        for (const auto input : row.inputs)
            explain(window.widgetFor(input), words::fixedWords(input));
        explain(window.widgetFor(row.toggle), words::fixedWords(row.toggle));
    }
    // Kept in the order of words::Results, which show() pairs by index with resultWords().
    for (std::size_t i = 0; i < words::Results.size(); ++i)
        m_results[i] = window.widgetFor(words::Results[i]);
}

void Explanations::show(const Form1& form)
{
    words::Standing standing = words::standingOf(form);
    // Without m_anyShown, a first standing equal to the default-constructed m_shown would leave
    // the results without words.
    if (m_anyShown && standing == m_shown)
        return;
    const std::array<std::string, 3> said = words::resultWords(standing);
    for (std::size_t i = 0; i < m_results.size(); ++i)
        explain(m_results[i], said[i]);
    m_shown = std::move(standing);
    m_anyShown = true;
}
