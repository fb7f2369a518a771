// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "background.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

constexpr QSize logicalSize(637, 552);

// The tyre's centre lies below and right of the visible part of the picture,
// so only an arc of tread, sidewall and rim shows behind the result columns.
constexpr QPointF tyreCentre(640, 690);
constexpr double outerRadius = 560;
constexpr double treadDepth = 46;
constexpr double rimRadius = 318;

// The colours of every part of the scene. Both sets describe the same
// lighting: a ground that darkens towards the bottom, tread blocks standing
// out of their grooves, ridges lit from above and a rim brighter than rubber.
struct Colours {
    QColor groundTop, groundBottom;
    QColor printBlock;
    QColor treadGroove, treadBlock;
    QColor wallInner, wallMiddle, wallOuter;
    QColor ridgeShadow, ridgeLight, rib;
    QColor metalLit, metalShade, rimEdge, rimRing, spoke, spokeLight;
};

// Pale greys under the dark text of a light colour scheme.
const Colours pale {
    .groundTop {0xf1, 0xf3, 0xf4},
    .groundBottom {0xe2, 0xe6, 0xe8},
    .printBlock {0xd9, 0xdd, 0xe0},
    .treadGroove {0xcf, 0xd4, 0xd8},
    .treadBlock {0xc3, 0xc9, 0xce},
    .wallInner {0xd2, 0xd7, 0xdb},
    .wallMiddle {0xda, 0xde, 0xe1},
    .wallOuter {0xd4, 0xd9, 0xdc},
    .ridgeShadow {0xc8, 0xcd, 0xd2},
    .ridgeLight {0xe6, 0xe9, 0xeb},
    .rib {0xcb, 0xd0, 0xd4},
    .metalLit {0xf4, 0xf6, 0xf7},
    .metalShade {0xdc, 0xe0, 0xe3},
    .rimEdge {0xc4, 0xca, 0xcf},
    .rimRing {0xcd, 0xd2, 0xd6},
    .spoke {0xd3, 0xd8, 0xdc},
    .spokeLight {0xe9, 0xec, 0xee},
};

// Dark slate greys under the light text of a dark colour scheme. The whole
// scene stays in a narrow band of low luminance, so light glyphs keep a high
// contrast wherever they stand; the rubber is darker than the ground, as a
// tyre is, and only the rim, far from any text, is a little lighter.
const Colours dark {
    .groundTop {0x30, 0x34, 0x39},
    .groundBottom {0x27, 0x2b, 0x2f},
    .printBlock {0x36, 0x3b, 0x40},
    .treadGroove {0x1d, 0x20, 0x23},
    .treadBlock {0x26, 0x2a, 0x2e},
    .wallInner {0x22, 0x25, 0x29},
    .wallMiddle {0x28, 0x2c, 0x30},
    .wallOuter {0x23, 0x26, 0x2a},
    .ridgeShadow {0x1a, 0x1d, 0x20},
    .ridgeLight {0x34, 0x39, 0x3e},
    .rib {0x2d, 0x31, 0x36},
    .metalLit {0x4c, 0x53, 0x5a},
    .metalShade {0x37, 0x3c, 0x42},
    .rimEdge {0x1e, 0x21, 0x24},
    .rimRing {0x31, 0x36, 0x3b},
    .spoke {0x33, 0x38, 0x3d},
    .spokeLight {0x4a, 0x50, 0x57},
};

QPointF polar(double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return tyreCentre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

void paintGround(QPainter& p, const Colours& c)
{
    QLinearGradient sky(0, 0, 0, logicalSize.height());
    sky.setColorAt(0.0, c.groundTop);
    sky.setColorAt(1.0, c.groundBottom);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(logicalSize)), sky);
}

// A print of chevron tread blocks running down the left margin, as if a tyre
// had rolled past.
void paintTreadPrint(QPainter& p, const Colours& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c.printBlock);
    constexpr double left = 6, right = 26, pitch = 18;
    const double middle = (left + right) / 2;
    for (double y = -pitch; y < logicalSize.height() + pitch; y += pitch) {
        for (const double side : {-1.0, 1.0}) {
            const double outer = side < 0 ? left : right;
            QPainterPath chevron;
            chevron.moveTo(outer, y);
            chevron.lineTo(middle - side * 1.5, y + 6);
            chevron.lineTo(middle - side * 1.5, y + 12);
            chevron.lineTo(outer, y + 6);
            chevron.closeSubpath();
            p.drawPath(chevron);
        }
    }
}

void paintTread(QPainter& p, const Colours& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c.treadGroove);
    p.drawEllipse(tyreCentre, outerRadius, outerRadius);

    // Blocks, slanted, with a groove around the middle of the tread.
    p.setBrush(c.treadBlock);
    constexpr double step = 2.4;
    for (double a = 80; a < 200; a += step) {
        for (const auto& [inner, outer, slant] :
            {std::tuple {outerRadius - treadDepth + 4, outerRadius - treadDepth / 2 - 2, 0.6},
                std::tuple {outerRadius - treadDepth / 2 + 2, outerRadius - 2, -0.6}}) {
            QPainterPath blockPath;
            blockPath.moveTo(polar(inner, a));
            blockPath.lineTo(polar(outer, a + slant));
            blockPath.lineTo(polar(outer, a + slant + step * 0.62));
            blockPath.lineTo(polar(inner, a + step * 0.62));
            blockPath.closeSubpath();
            p.drawPath(blockPath);
        }
    }
}

void paintSidewall(QPainter& p, const Colours& c)
{
    const double inner = outerRadius - treadDepth;
    QRadialGradient wall(tyreCentre, inner);
    wall.setColorAt(rimRadius / inner, c.wallInner);
    wall.setColorAt(0.86, c.wallMiddle);
    wall.setColorAt(1.0, c.wallOuter);
    p.setPen(Qt::NoPen);
    p.setBrush(wall);
    p.drawEllipse(tyreCentre, inner, inner);

    // Moulded rings on the sidewall: a light line over a darker one reads as a
    // low ridge lit from above.
    for (const double r : {inner - 14, rimRadius + 58, rimRadius + 20}) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c.ridgeShadow, 1.2));
        p.drawEllipse(tyreCentre, r + 0.8, r + 0.8);
        p.setPen(QPen(c.ridgeLight, 1.2));
        p.drawEllipse(tyreCentre, r - 0.8, r - 0.8);
    }

    // Raised ribs between the two outer rings, like the scale of a sidewall.
    p.setPen(QPen(c.rib, 1.0, Qt::SolidLine, Qt::RoundCap));
    for (double a = 90; a < 190; a += 1.5)
        p.drawLine(polar(rimRadius + 62, a), polar(rimRadius + 74, a));
}

void paintRim(QPainter& p, const Colours& c)
{
    QRadialGradient metal(tyreCentre + QPointF(-80, -80), rimRadius * 1.3);
    metal.setColorAt(0.0, c.metalLit);
    metal.setColorAt(1.0, c.metalShade);
    p.setPen(QPen(c.rimEdge, 2.0));
    p.setBrush(metal);
    p.drawEllipse(tyreCentre, rimRadius, rimRadius);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.rimRing, 1.0));
    p.drawEllipse(tyreCentre, rimRadius - 12, rimRadius - 12);

    // Five spokes meeting at the hub, which lies off the picture.
    p.setPen(QPen(c.spoke, 14.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const double a = 128 + i * 72.0;
        p.drawLine(polar(60, a), polar(rimRadius - 20, a));
    }
    p.setPen(QPen(c.spokeLight, 3.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const double a = 128 + i * 72.0 + 1.2;
        p.drawLine(polar(62, a), polar(rimRadius - 22, a));
    }
}

} // namespace

QImage drawBackground(int scale, Scheme scheme)
{
    const Colours& c = scheme == Scheme::Dark ? dark : pale;
    QImage image(logicalSize * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    paintGround(p, c);
    paintTreadPrint(p, c);
    paintTread(p, c);
    paintSidewall(p, c);
    paintRim(p, c);
    p.end();
    return image;
}
