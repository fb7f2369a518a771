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

QPointF polar(double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return tyreCentre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

void paintGround(QPainter& p)
{
    QLinearGradient sky(0, 0, 0, logicalSize.height());
    sky.setColorAt(0.0, QColor(0xf1, 0xf3, 0xf4));
    sky.setColorAt(1.0, QColor(0xe2, 0xe6, 0xe8));
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(logicalSize)), sky);
}

// A print of chevron tread blocks running down the left margin, as if a tyre
// had rolled past.
void paintTreadPrint(QPainter& p)
{
    const QColor block(0xd9, 0xdd, 0xe0);
    p.setPen(Qt::NoPen);
    p.setBrush(block);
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

void paintTread(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xcf, 0xd4, 0xd8));
    p.drawEllipse(tyreCentre, outerRadius, outerRadius);

    // Blocks, slanted, with a groove around the middle of the tread.
    const QColor block(0xc3, 0xc9, 0xce);
    p.setBrush(block);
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

void paintSidewall(QPainter& p)
{
    const double inner = outerRadius - treadDepth;
    QRadialGradient wall(tyreCentre, inner);
    wall.setColorAt(rimRadius / inner, QColor(0xd2, 0xd7, 0xdb));
    wall.setColorAt(0.86, QColor(0xda, 0xde, 0xe1));
    wall.setColorAt(1.0, QColor(0xd4, 0xd9, 0xdc));
    p.setPen(Qt::NoPen);
    p.setBrush(wall);
    p.drawEllipse(tyreCentre, inner, inner);

    // Moulded rings on the sidewall: a light line over a darker one reads as a
    // low ridge lit from above.
    for (const double r : {inner - 14, rimRadius + 58, rimRadius + 20}) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xc8, 0xcd, 0xd2), 1.2));
        p.drawEllipse(tyreCentre, r + 0.8, r + 0.8);
        p.setPen(QPen(QColor(0xe6, 0xe9, 0xeb), 1.2));
        p.drawEllipse(tyreCentre, r - 0.8, r - 0.8);
    }

    // Raised ribs between the two outer rings, like the scale of a sidewall.
    p.setPen(QPen(QColor(0xcb, 0xd0, 0xd4), 1.0, Qt::SolidLine, Qt::RoundCap));
    for (double a = 90; a < 190; a += 1.5)
        p.drawLine(polar(rimRadius + 62, a), polar(rimRadius + 74, a));
}

void paintRim(QPainter& p)
{
    QRadialGradient metal(tyreCentre + QPointF(-80, -80), rimRadius * 1.3);
    metal.setColorAt(0.0, QColor(0xf4, 0xf6, 0xf7));
    metal.setColorAt(1.0, QColor(0xdc, 0xe0, 0xe3));
    p.setPen(QPen(QColor(0xc4, 0xca, 0xcf), 2.0));
    p.setBrush(metal);
    p.drawEllipse(tyreCentre, rimRadius, rimRadius);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xcd, 0xd2, 0xd6), 1.0));
    p.drawEllipse(tyreCentre, rimRadius - 12, rimRadius - 12);

    // Five spokes meeting at the hub, which lies off the picture.
    p.setPen(QPen(QColor(0xd3, 0xd8, 0xdc), 14.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const double a = 128 + i * 72.0;
        p.drawLine(polar(60, a), polar(rimRadius - 20, a));
    }
    p.setPen(QPen(QColor(0xe9, 0xec, 0xee), 3.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const double a = 128 + i * 72.0 + 1.2;
        p.drawLine(polar(62, a), polar(rimRadius - 22, a));
    }
}

} // namespace

QImage drawBackground(int scale)
{
    QImage image(logicalSize * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    paintGround(p);
    paintTreadPrint(p);
    paintTread(p);
    paintSidewall(p);
    paintRim(p);
    p.end();
    return image;
}
