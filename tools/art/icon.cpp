// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icon.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Builds a picture from layered vector shapes and exports it as pixels at a requested size, as a
// small palette image, or as SVG text. The helpers here compute outlines, and iconParts gives them
// colours and a back-to-front order. renderIcon and iconSvg each walk that list in order;
// sixteenColourIcon works from the 32-pixel render and takes its starting colours from the list
// too. Nothing is cached, so each call rebuilds the shapes, and a change to one outline reaches
// all three outputs.
constexpr double box = 256;
constexpr QPointF centre(128, 128);

QPainterPath circle(QPointF c, double r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// Angles run anticlockwise from the right; the sine is negated because y grows downwards. So
// polar(118, 225) is about (44.6, 211.4), at the lower left.
QPointF polar(double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

QPainterPath tyre()
{
    QPainterPath notches;
    constexpr int count = 16;
    for (int i = 0; i < count; ++i) {
        const double a = i * 360.0 / count;
        QPainterPath notch;
        // Each notch starts at radius 126, beyond the tyre's edge at 120, so the cut opens through
        // the rim of the circle instead of leaving a thin skin. It narrows from 9 degrees there to
        // 6 at its floor, and the 16 notches stand 22.5 degrees apart.
        notch.moveTo(polar(126, a - 4.5));
        notch.lineTo(polar(110, a - 3.0));
        notch.lineTo(polar(110, a + 3.0));
        notch.lineTo(polar(126, a + 4.5));
        notch.closeSubpath();
        notches = notches.united(notch);
    }
    return circle(centre, 120).subtracted(notches).subtracted(circle(centre, 74));
}

QPainterPath arrow()
{
    // From lower left to upper right across the whole tyre.
    const QPointF from = polar(118, 225), to = polar(118, 45);
    const QPointF along = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF across(-along.y(), along.x());
    constexpr double head = 44, halfWidth = 26;

    QPainterPath shaft;
    // The shaft stops 35.2 units short of each tip, 8.8 inside the 44-unit head. The head is about
    // 41.6 wide there, so it hides the flat end of the 16-unit shaft and the union has no gap.
    shaft.moveTo(from + along * head * 0.8);
    shaft.lineTo(to - along * head * 0.8);
    QPainterPathStroker stroker;
    stroker.setWidth(16);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath result = stroker.createStroke(shaft);

    for (const auto& [tip, back] : {std::pair {to, -along}, std::pair {from, along}}) {
        QPainterPath headPath;
        headPath.moveTo(tip);
        headPath.lineTo(tip + back * head + across * halfWidth);
        headPath.lineTo(tip + back * head - across * halfWidth);
        headPath.closeSubpath();
        result = result.united(headPath);
    }
    return result.simplified();
}

// Returns an index into the palette, not a colour, by the smallest squared distance in red, green
// and blue; alpha plays no part. The search begins at `first`, so callers can keep entry 0 out of
// it, and on a tie the lowest index wins.
QRgb nearest(QRgb c, const std::vector<QRgb>& palette, int first)
{
    int best = first;
    int bestDistance = INT_MAX;
    for (int i = first; i < static_cast<int>(palette.size()); ++i) {
        const int dr = qRed(c) - qRed(palette[i]);
        const int dg = qGreen(c) - qGreen(palette[i]);
        const int db = qBlue(c) - qBlue(palette[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<QRgb>(best);
}

} // namespace

std::vector<IconPart> iconParts()
{
    std::vector<IconPart> parts;
    parts.push_back({tyre(), QColor(0x2a, 0x2e, 0x33)});
    // The brake drum, seen through the rim's holes.
    parts.push_back({circle(centre, 75), QColor(0x1c, 0x1f, 0x23)});
    // A lighter band on the sidewall, so the tyre reads as round.
    parts.push_back({circle(centre, 100).subtracted(circle(centre, 86)), QColor(0x45, 0x4c, 0x53)});
    // The holes reach from radius 32 to 56, clear of the hub at 22 and the rim's ring at 64.
    QPainterPath holes;
    for (int i = 0; i < 5; ++i)
        holes.addPath(circle(polar(44, 90 + i * 72.0), 12));
    parts.push_back({circle(centre, 74).subtracted(holes).subtracted(circle(centre, 22)), QColor(0xc8, 0xce, 0xd4)});
    parts.push_back({circle(centre, 74).subtracted(circle(centre, 64)), QColor(0x9b, 0xa4, 0xac)});
    parts.push_back({circle(centre, 22).subtracted(circle(centre, 9)), QColor(0xee, 0xf1, 0xf3)});
    parts.push_back({arrow(), QColor(0xf0, 0x8a, 0x1c)});
    return parts;
}

QImage renderIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before blending onto it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / box, size / box);
    p.setPen(Qt::NoPen);
    for (const IconPart& part : iconParts()) {
        p.setBrush(part.colour);
        p.drawPath(part.path);
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage sixteenColourIcon()
{
    const QImage source = renderIcon(32);

    // Start from the shapes' own colours, then let a few rounds of k-means
    // move the remaining entries to the edge shades the picture needs most.
    std::vector<QRgb> opaque;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (qAlpha(source.pixel(x, y)) >= 128)
                opaque.push_back(source.pixel(x, y) | 0xff000000u);

    std::vector<QRgb> palette {qRgba(0, 0, 0, 0)};
    for (const IconPart& part : iconParts())
        palette.push_back(part.colour.rgb());
    std::vector<QRgb> sorted = opaque;
    std::sort(sorted.begin(), sorted.end());
    // Seven shapes and the transparent entry fill 8 places, leaving up to 8 for samples spread
    // through the sorted pixels. With 800 pixels the step is 81; the added 1 keeps it from being
    // zero.
    for (std::size_t i = 0; palette.size() < 16 && i < sorted.size(); i += sorted.size() / 10 + 1)
        palette.push_back(sorted[i]);

    for (int round = 0; round < 12; ++round) {
        std::vector<std::array<long, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (QRgb c : opaque) {
            // Searching from 1 keeps entry 0 transparent. The other entries, the shapes' own
            // colours included, move to the mean of the pixels they attract; one that attracts
            // none stays as it is, which also avoids dividing by zero.
            auto& s = sums[nearest(c, palette, 1)];
            s[0] += qRed(c);
            s[1] += qGreen(c);
            s[2] += qBlue(c);
            s[3] += 1;
        }
        for (std::size_t i = 1; i < palette.size(); ++i)
            if (sums[i][3] > 0)
                palette[i] = qRgb(sums[i][0] / sums[i][3], sums[i][1] / sums[i][3], sums[i][2] / sums[i][3]);
    }

    QImage icon(32, 32, QImage::Format_Indexed8);
    icon.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb c = source.pixel(x, y);
            // In an indexed image setPixel takes a palette index. The cut at 128 matches the one
            // used to gather the pixels, so those left out of the averaging become entry 0.
            icon.setPixel(x, y, qAlpha(c) < 128 ? 0u : nearest(c | 0xff000000u, palette, 1));
        }
    }
    return icon;
}

QString iconSvg()
{
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                                 "viewBox=\"0 0 256 256\">\n");
    const auto number = [](double v) { return QString::number(v, 'f', 2); };
    for (const IconPart& part : iconParts()) {
        QString d;
        const QPainterPath& path = part.path;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                d += QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
            } else if (e.isLineTo()) {
                d += QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
            } else if (e.isCurveTo()) {
                // Qt stores a cubic curve as three elements: this one is the first control point,
                // the next two the second control point and the end. Skipping two keeps them from
                // being read as elements of their own.
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                         .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x), number(end.y));
                i += 2;
            }
        }
        // The rule must travel with the path, or overlapping outlines could fill differently in
        // the SVG than in the rendered icon.
        const char* rule = path.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero";
        svg += QStringLiteral("  <path fill=\"%1\" fill-rule=\"%2\" d=\"%3\"/>\n")
                   .arg(part.colour.name(), QLatin1String(rule), d);
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}
