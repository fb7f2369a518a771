// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/accessibility.h"

#include "design/layout.h"
#include "window/form1_window.h"
#include "window/shown_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>

namespace accessibility {

namespace {

// Answers Qt's accessibility queries for the calculator window and the labels directly on it. The
// factory registered by install() picks one of two interfaces by class name and leaves other
// objects to Qt. The window's interface translates between widgets and positions in
// layout::ReadingOrder. The label's interface keeps name and value apart; its offsets and
// rectangles, like the event sent by labelChanged(), refer to the string from valueOf(), not to
// the whole caption.
QString valueOf(const QLabel& label)
{
    return shownValue(label.text());
}

class WindowInterface : public QAccessibleWidget {
public:
    explicit WindowInterface(Form1Window* window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // The caption is padded with blanks to place its words in the title
        // bar; read aloud, only the words count.
        if (t == QAccessible::Name)
            return widget()->windowTitle().simplified();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return static_cast<int>(layout::ReadingOrder.size()); }

    QAccessibleInterface* child(int index) const override
    {
        // Checked before the cast below, which would turn -1 into a huge std::size_t.
        if (index < 0 || index >= childCount())
            return nullptr;
        QWidget* control = form1Window().widgetFor(layout::ReadingOrder[static_cast<std::size_t>(index)]);
        return control != nullptr ? QAccessible::queryAccessibleInterface(control) : nullptr;
    }

    // The inverse of child(), found by comparing widget pointers. A null child, one whose widget
    // is gone, one not directly on the window and one left out of the reading order give -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr || child->object() == nullptr || child->object()->parent() != widget())
            return -1;
        for (std::size_t i = 0; i < layout::ReadingOrder.size(); ++i) {
            if (form1Window().widgetFor(layout::ReadingOrder[i]) == child->object())
                return static_cast<int>(i);
        }
        return -1;
    }

    // Where controls share a pixel, the one in front is there; a rectangle
    // lets the point through to what it outlines.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        // QWidget::childAt() gives the deepest widget at the point, so the loop climbs to the
        // window's direct child.
        for (QWidget* hit = widget()->childAt(local); hit != nullptr; hit = hit->parentWidget()) {
            if (hit->parentWidget() == widget()) {
                QAccessibleInterface* found = QAccessible::queryAccessibleInterface(hit);
                // A hit that child() could not list is withheld. A null found is covered too, as
                // indexOfChild() gives -1 for it.
                return indexOfChild(found) >= 0 ? found : nullptr;
            }
        }
        return nullptr;
    }

private:
    const Form1Window& form1Window() const { return *static_cast<const Form1Window*>(widget()); }
};

class LabelInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelInterface(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString role = widget()->accessibleName();
            return role.isEmpty() ? label()->text().simplified() : role;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    // The cast moves the pointer to the text base before it becomes void*; a plain this would
    // point at the other base.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text is the value, read-only: no cursor and no selection to move.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // The end is exclusive. A negative offset on either side, or an end past the value, extends
    // the range to the value's end; the start is then clamped to 0..end. For "634", (1, -1) gives
    // "34", (-1, 2) gives all of "634" and (5, 2) gives an empty string.
    QString text(int startOffset, int endOffset) const override
    {
        const QString value = valueOf(*label());
        if (startOffset < 0 || endOffset < 0 || endOffset > value.size())
            endOffset = static_cast<int>(value.size());
        startOffset = qBound(0, startOffset, endOffset);
        return value.mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return static_cast<int>(valueOf(*label()).size()); }

    QRect characterRect(int offset) const override
    {
        const QString value = valueOf(*label());
        if (offset < 0 || offset >= value.size())
            return {};
        const QFontMetrics metrics(label()->font());
        const int x = valueLeft() + metrics.horizontalAdvance(value.left(offset));
        const QRect local(x, 0, metrics.horizontalAdvance(value.at(offset)), metrics.height());
        return QRect(label()->mapToGlobal(local.topLeft()), local.size());
    }

    // The inverse of characterRect(), by horizontal position only. With characters 7 pixels wide,
    // x = 10 is not below 7 but is below 14, so the offset is 1. Points left of the value or past
    // its end, and an empty value, give -1.
    int offsetAtPoint(const QPoint& point) const override
    {
        const QString value = valueOf(*label());
        const QFontMetrics metrics(label()->font());
        const int x = label()->mapFromGlobal(point).x() - valueLeft();
        for (int i = 0; i < value.size(); ++i) {
            if (x < metrics.horizontalAdvance(value.left(i + 1)))
                return x < 0 ? -1 : i;
        }
        return -1;
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }

    // Where the value's first character stands, in the label's pixels.
    int valueLeft() const
    {
        const QLabel* shown = label();
        const QFontMetrics metrics(shown->font());
        const QString caption = shown->text();
        // The value may start inside the caption: for "634" in " 634", first is 1 and the blank's
        // width is added. A value not found counts as starting at 0.
        const qsizetype first = caption.indexOf(valueOf(*shown));
        const int captionLeft = shown->alignment().testFlag(Qt::AlignHCenter)
            ? (shown->width() - metrics.horizontalAdvance(caption)) / 2
            : 0;
        return captionLeft + metrics.horizontalAdvance(caption.left(first < 0 ? 0 : first));
    }
};

// The parent test leaves labels elsewhere, such as those in a message box, to Qt's own interfaces.
// A null result makes Qt go on looking.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    if (className == QLatin1String("Form1Window"))
        return new WindowInterface(static_cast<Form1Window*>(object));
    if (className == QLatin1String("QLabel") && qobject_cast<Form1Window*>(object->parent()) != nullptr)
        return new LabelInterface(static_cast<QLabel*>(object));
    return nullptr;
}

} // namespace

void install()
{
    QAccessible::installFactory(interfaceFor);
}

// Call it after the label has its new text, with the caption it had before: the new value is read
// from the label itself. The event reports the whole value as replaced from offset 0.
void labelChanged(QLabel* label, const QString& before)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent event(label, 0, shownValue(before), valueOf(*label));
    QAccessible::updateAccessibility(&event);
}

} // namespace accessibility
