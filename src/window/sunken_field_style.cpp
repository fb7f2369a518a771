// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/sunken_field_style.h"

#include "window/colour.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {

// One band of the edge, `inset` logical pixels in from the outside: the top and
// left sides in `topLeft`, the bottom and right sides in `bottomRight`. Filled
// whole logical pixels land on whole device pixels at any scale factor, where a
// one-pixel pen would be thinner than the design at 2 and blurred at 1.5.
void fillBand(QPainter* painter, const QRect& box, int inset, const QColor& topLeft, const QColor& bottomRight)
{
    const QRect band = box.adjusted(inset, inset, -inset, -inset);
    if (band.width() < 2 || band.height() < 2)
        return;
    const int left = band.left();
    const int top = band.top();
    const int w = band.width();
    const int h = band.height();
    painter->fillRect(left, top + h - 1, w, 1, bottomRight);
    painter->fillRect(left + w - 1, top, 1, h, bottomRight);
    painter->fillRect(left, top, w - 1, 1, topLeft);
    painter->fillRect(left, top, 1, h - 1, topLeft);
}

} // namespace

SunkenFieldStyle::SunkenFieldStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
}

SunkenFieldStyle* SunkenFieldStyle::of(QWidget* window)
{
    auto* style = window->findChild<SunkenFieldStyle*>(QString(), Qt::FindDirectChildrenOnly);
    if (style == nullptr) {
        style = new SunkenFieldStyle;
        style->setParent(window);
    }
    return style;
}

void SunkenFieldStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element != PE_PanelLineEdit && element != PE_FrameLineEdit) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const QPalette& palette = option->palette;
    const QRect box = option->rect;
    if (element == PE_PanelLineEdit)
        painter->fillRect(frame && frame->lineWidth > 0 ? box.adjusted(2, 2, -2, -2) : box, palette.base());
    if (frame && frame->lineWidth <= 0)
        return;

    // Outside: dark above and left, light below and right. Inside: shadow above
    // and left; below and right the midlight, unless a scheme makes it darker
    // than the face, where it would read as a second shadow.
    const QColor face = palette.color(QPalette::Base);
    const QColor midlight = palette.color(QPalette::Midlight);
    fillBand(painter, box, 0, palette.color(QPalette::Dark), palette.color(QPalette::Light));
    fillBand(painter, box, 1, palette.color(QPalette::Shadow),
        colour::relativeLuminance(midlight.rgb()) > colour::relativeLuminance(face.rgb()) ? midlight : face);
}
