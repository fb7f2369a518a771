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
//   native_window compare NATIVE.png PAGE.png DIFF.png TOLERANCE
//                                       finds the window in the page's picture
//                                       and compares it pixel by pixel: prints
//                                       JSON with the offset found and the
//                                       pixels over TOLERANCE, and writes them
//                                       in red over a faded copy to DIFF.png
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
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int usage()
{
    std::fputs("usage: native_window geometry | grab fresh|typical OUT.png | case CASE.json OUT.png | compare "
               "NATIVE.png PAGE.png DIFF.png TOLERANCE\n",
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

// The offset of NATIVE in PAGE where a spread of sample pixels differs least.
QPoint locate(const QImage& native, const QImage& page)
{
    std::vector<QPoint> samples;
    for (int y = 0; y < native.height(); y += 7)
        for (int x = (y / 7) % 5; x < native.width(); x += 11)
            samples.emplace_back(x, y);
    QPoint best(-1, -1);
    long bestCost = LONG_MAX;
    for (int dy = 0; dy + native.height() <= page.height(); ++dy) {
        for (int dx = 0; dx + native.width() <= page.width(); ++dx) {
            long cost = 0;
            for (const QPoint& p : samples) {
                cost += distance(native.pixel(p), page.pixel(p.x() + dx, p.y() + dy));
                if (cost >= bestCost)
                    break;
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = QPoint(dx, dy);
            }
        }
    }
    return best;
}

int compare(const QString& nativeFile, const QString& pageFile, const QString& diffFile, int tolerance)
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
    int largest = 0;
    QRect spread;
    for (int y = 0; y < native.height(); ++y) {
        for (int x = 0; x < native.width(); ++x) {
            const int d = distance(native.pixel(x, y), page.pixel(x + at.x(), y + at.y()));
            largest = std::max(largest, d);
            if (d > tolerance) {
                ++over;
                diff.setPixel(x, y, qRgb(255, 0, 0));
                spread = spread.united(QRect(x, y, 1, 1));
            }
        }
    }
    diff.save(diffFile);
    print({{"x", at.x()}, {"y", at.y()}, {"pixels", native.width() * native.height()}, {"over", over},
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
    if (args.value(0) == QLatin1String("compare") && args.size() == 5)
        return compare(args[1], args[2], args[3], args[4].toInt());
    return usage();
}
