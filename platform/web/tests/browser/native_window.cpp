// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop window, drawn offscreen, for the browser check to hold the page
// against:
//   native_window geometry              every control's box, as JSON
//   native_window grab STATE OUT.png    the window in STATE ("fresh", or
//                                       "typical": the typical use typed,
//                                       computed, marked and compared through
//                                       real key and mouse events), at the
//                                       device pixel ratio QT_SCALE_FACTOR gives
//   native_window case CASE.json OUT.png
//                                       the window after CASE's actions
//                                       ([["type", field, text] or ["press",
//                                       control], ...]), typed and clicked
//                                       through real events (a report that
//                                       opens is closed), then with CASE's
//                                       captions ({label: text}) written into
//                                       its labels: the design's values, so
//                                       that the picture shows them whatever
//                                       this build computed
//   native_window compare NATIVE.png PAGE.png DIFF.png TOLERANCE SHIFT
//                                       finds the window in the page's picture
//                                       and compares it pixel by pixel: prints
//                                       JSON with the offset found, the pixels
//                                       over TOLERANCE ("over") and those of
//                                       them that an edge moved by SHIFT
//                                       device pixels does not explain
//                                       ("unexplained"), and writes them to
//                                       DIFF.png over a faded copy, in yellow
//                                       and red
#include "window_support.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

int usage()
{
    std::fputs("usage: native_window geometry | grab fresh|typical OUT.png | case CASE.json OUT.png | compare "
               "NATIVE.png PAGE.png DIFF.png TOLERANCE SHIFT\n",
        stderr);
    return 2;
}

void print(const QJsonObject& object)
{
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
}

int geometry()
{
    const auto window = shownWindow();
    if (!window)
        return 1;
    QJsonObject boxes;
    for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->objectName().isEmpty())
            continue;
        const QRect box = child->geometry();
        boxes.insert(child->objectName(),
            QJsonObject {{"x", box.x()}, {"y", box.y()}, {"width", box.width()}, {"height", box.height()}});
    }
    print({{"width", window->width()}, {"height", window->height()}, {"controls", boxes}});
    return 0;
}

int grab(const QString& state, const QString& out)
{
    const auto window = shownWindow();
    if (!window)
        return 1;
    if (state == QLatin1String("typical"))
        compareTypicalRows(*window);
    else if (state != QLatin1String("fresh"))
        return usage();
    // The focus stays where the same clicks leave it on the page: on the last
    // button pressed, so that no caret blinks in either picture.
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shot.save(out) ? 0 : 1;
}

int grabCase(const QString& caseFile, const QString& out)
{
    QFile file(caseFile);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QJsonObject description = QJsonDocument::fromJson(file.readAll()).object();
    const auto window = shownWindow();
    if (!window)
        return 1;
    for (const QJsonValue& value : description.value("actions").toArray()) {
        const QJsonArray action = value.toArray();
        const QByteArray control = action.at(1).toString().toUtf8();
        if (action.at(0).toString() == QLatin1String("type"))
            typeInto(*window, control.constData(), action.at(2).toString());
        else
            pressButton(*window, control.constData());
        for (QMessageBox* box : window->findChildren<QMessageBox*>())
            if (box->isVisible())
                box->done(QMessageBox::Ok);
        QTest::qWait(1);
    }
    const QJsonObject captions = description.value("captions").toObject();
    for (auto caption = captions.begin(); caption != captions.end(); ++caption) {
        QLabel* label = window->findChild<QLabel*>(caption.key(), Qt::FindDirectChildrenOnly);
        if (!label)
            return 1;
        label->setText(caption.value().toString());
    }
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shot.save(out) ? 0 : 1;
}

int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Sample points spread over SIZE, on every ROWS-th row and every COLUMNS-th
// column, each row shifted by up to four pixels so that the columns do not
// line up.
std::vector<QPoint> spreadOver(QSize size, int rows, int columns)
{
    std::vector<QPoint> samples;
    for (int y = 0, row = 0; y < size.height(); y += rows, ++row)
        for (int x = row % 5; x < size.width(); x += columns)
            samples.emplace_back(x, y);
    return samples;
}

// How far NATIVE placed at OFFSET in PAGE differs at SAMPLES; the sum is given
// up once it reaches LIMIT.
long costAt(const QImage& native, const QImage& page, const std::vector<QPoint>& samples, QPoint offset, long limit)
{
    long cost = 0;
    for (const QPoint& p : samples) {
        const QRgb a = reinterpret_cast<const QRgb*>(native.constScanLine(p.y()))[p.x()];
        const QRgb b = reinterpret_cast<const QRgb*>(page.constScanLine(p.y() + offset.y()))[p.x() + offset.x()];
        cost += distance(a, b);
        if (cost >= limit)
            break;
    }
    return cost;
}

// The offset of NATIVE in PAGE where a spread of sample pixels differs least.
// Every offset is tried on a coarse spread of a few hundred samples, then the
// few best of them, and the neighbourhood of the best, on a fine spread. Trying
// every offset on the fine spread cost minutes at ratio 3 while the page did
// not yet show the window, since then no offset can be given up early.
QPoint locate(const QImage& native, const QImage& page)
{
    const std::vector<QPoint> coarse
        = spreadOver(native.size(), std::max(7, native.height() / 24), std::max(11, native.width() / 24));
    const std::vector<QPoint> fine = spreadOver(native.size(), 7, 11);
    const auto fits = [&](QPoint offset) {
        return offset.x() >= 0 && offset.y() >= 0 && offset.x() + native.width() <= page.width()
            && offset.y() + native.height() <= page.height();
    };

    // The best few offsets on the coarse spread, best first.
    constexpr std::size_t kept = 16;
    std::vector<std::pair<long, QPoint>> candidates;
    for (int dy = 0; dy + native.height() <= page.height(); ++dy) {
        for (int dx = 0; dx + native.width() <= page.width(); ++dx) {
            const long limit = candidates.size() < kept ? LONG_MAX : candidates.back().first;
            const long cost = costAt(native, page, coarse, QPoint(dx, dy), limit);
            if (cost >= limit)
                continue;
            const auto place = std::upper_bound(candidates.begin(), candidates.end(), cost,
                [](long c, const std::pair<long, QPoint>& candidate) { return c < candidate.first; });
            candidates.insert(place, {cost, QPoint(dx, dy)});
            if (candidates.size() > kept)
                candidates.pop_back();
        }
    }

    QPoint best(-1, -1);
    long bestCost = LONG_MAX;
    const auto consider = [&](QPoint offset) {
        if (!fits(offset))
            return false;
        const long cost = costAt(native, page, fine, offset, bestCost);
        if (cost >= bestCost)
            return false;
        bestCost = cost;
        best = offset;
        return true;
    };
    for (const auto& candidate : candidates)
        consider(candidate.second);
    // Then downhill on the fine spread, three pixels each way at a time.
    for (bool moved = best.x() >= 0; moved;) {
        moved = false;
        const QPoint centre = best;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                moved = consider(centre + QPoint(dx, dy)) || moved;
    }
    return best;
}

// Whether SEEN is what the native pixel at X, Y would be with what is drawn
// there moved by at most SHIFT pixels in one of eight directions: within
// TOLERANCE, in every channel, of the span of the native pixels from X, Y
// that far along that direction. Two rasterisers that place a glyph's edge up
// to half a logical pixel apart (one snaps glyphs to the device's pixels, the
// other does not) differ so; an edge moved by a whole logical pixel, or
// another glyph, does not.
bool withinShift(const QImage& native, int x, int y, QRgb seen, int tolerance, double shift)
{
    const QRgb here = native.pixel(x, y);
    const int whole = static_cast<int>(shift);
    const double part = shift - whole;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            int low[3] = {qRed(here), qGreen(here), qBlue(here)};
            int high[3] = {low[0], low[1], low[2]};
            QRgb last = here;
            for (int k = 1; k <= whole + 1; ++k) {
                const QPoint at(x + dx * k, y + dy * k);
                if (!native.rect().contains(at))
                    break;
                const QRgb there = native.pixel(at);
                const double step = k <= whole ? 1.0 : part;
                const int channels[3][2]
                    = {{qRed(last), qRed(there)}, {qGreen(last), qGreen(there)}, {qBlue(last), qBlue(there)}};
                for (int c = 0; c < 3; ++c) {
                    const int reach
                        = channels[c][0] + static_cast<int>(std::lround((channels[c][1] - channels[c][0]) * step));
                    low[c] = std::min(low[c], reach);
                    high[c] = std::max(high[c], reach);
                }
                last = there;
            }
            const int value[3] = {qRed(seen), qGreen(seen), qBlue(seen)};
            bool fits = true;
            for (int c = 0; c < 3; ++c)
                fits = fits && value[c] >= low[c] - tolerance && value[c] <= high[c] + tolerance;
            if (fits)
                return true;
        }
    }
    return false;
}

int compare(const QString& nativeFile, const QString& pageFile, const QString& diffFile, int tolerance, double shift)
{
    const QImage native = QImage(nativeFile).convertToFormat(QImage::Format_RGB32);
    const QImage page = QImage(pageFile).convertToFormat(QImage::Format_RGB32);
    if (native.isNull() || page.isNull() || native.width() > page.width() || native.height() > page.height()) {
        std::fputs("native_window: cannot read the pictures, or the page is smaller than the window\n", stderr);
        return 1;
    }
    const QPoint at = locate(native, page);
    QImage diff = native;
    {
        QPainter painter(&diff);
        painter.fillRect(diff.rect(), QColor(255, 255, 255, 200));
    }
    int over = 0;
    int unexplained = 0;
    int largest = 0;
    QRect spread;
    for (int y = 0; y < native.height(); ++y) {
        for (int x = 0; x < native.width(); ++x) {
            const QRgb seen = page.pixel(x + at.x(), y + at.y());
            const int d = distance(native.pixel(x, y), seen);
            largest = std::max(largest, d);
            if (d <= tolerance)
                continue;
            ++over;
            if (withinShift(native, x, y, seen, tolerance, shift)) {
                diff.setPixel(x, y, qRgb(255, 200, 0));
                continue;
            }
            ++unexplained;
            diff.setPixel(x, y, qRgb(255, 0, 0));
            spread = spread.united(QRect(x, y, 1, 1));
        }
    }
    // The unexplained pixels, and how many of them lie in a solid two by two
    // block of such pixels: a glyph placed apart gives thin lines, another
    // glyph a blob.
    QJsonArray points;
    int solid = 0;
    const auto red
        = [&](int x, int y) { return x < diff.width() && y < diff.height() && diff.pixel(x, y) == qRgb(255, 0, 0); };
    for (int y = 0; y < diff.height(); ++y) {
        for (int x = 0; x < diff.width(); ++x) {
            if (!red(x, y))
                continue;
            if (points.size() < 100000)
                points.append(QJsonArray {x, y});
            const bool inBlock = (red(x + 1, y) && red(x, y + 1) && red(x + 1, y + 1))
                || (x > 0 && red(x - 1, y) && red(x - 1, y + 1) && red(x, y + 1))
                || (y > 0 && red(x + 1, y) && red(x, y - 1) && red(x + 1, y - 1))
                || (x > 0 && y > 0 && red(x - 1, y) && red(x, y - 1) && red(x - 1, y - 1));
            solid += inBlock ? 1 : 0;
        }
    }
    diff.save(diffFile);
    print({{"x", at.x()}, {"solid", solid}, {"points", points}, {"y", at.y()},
        {"pixels", native.width() * native.height()}, {"over", over}, {"unexplained", unexplained},
        {"largest", largest},
        {"spread",
            QJsonObject {
                {"x", spread.x()}, {"y", spread.y()}, {"width", spread.width()}, {"height", spread.height()}}}});
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("geometry") && args.size() == 1)
        return geometry();
    if (args.value(0) == QLatin1String("grab") && args.size() == 3)
        return grab(args[1], args[2]);
    if (args.value(0) == QLatin1String("case") && args.size() == 3)
        return grabCase(args[1], args[2]);
    if (args.value(0) == QLatin1String("compare") && args.size() == 6)
        return compare(args[1], args[2], args[3], args[4].toInt(), args[5].toDouble());
    return usage();
}
