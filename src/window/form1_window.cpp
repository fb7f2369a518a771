// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/form1_window.h"

#include "design/layout.h"
#include "design/words.h"
#include "events/events.h"
#include "form/runtime_error.h"
#include "window/accessibility.h"
#include "window/enter_as_space.h"
#include "window/explanations.h"
#include "window/idle_caret.h"
#include "window/outline.h"
#include "window/picture.h"
#include "window/shown_text.h"
#include "window/single_flush.h"
#include "window/sunken_field_style.h"

#include <QClipboard>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <type_traits>
#include <vector>

namespace {

QRect pixels(const layout::Place& place)
{
    constexpr int t = layout::TwipsPerPixel;
    return {place.left / t, place.top / t, place.width / t, place.height / t};
}

QFont toQFont(const layout::Font& font)
{
    QFont qfont(toQString(font.family));
    qfont.setPixelSize(font.pixelSize);
    qfont.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    return qfont;
}

QWidget* createWidget(const layout::Control& control, QWidget* parent)
{
    // Labels keep their caption at the top of their box, as the layout was drawn.
    const Qt::Alignment horizontal = control.align == layout::Align::Left ? Qt::AlignLeft : Qt::AlignHCenter;
    switch (control.kind) {
    case layout::Kind::InputField: {
        auto* edit = new QLineEdit(parent);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFrame(true);
        edit->setStyle(SunkenFieldStyle::of(parent));
        // QLineEdit cuts text at 32767 characters unless told otherwise.
        edit->setMaxLength(layout::InputMaxLength);
        return edit;
    }
    case layout::Kind::Label:
    case layout::Kind::TransparentLabel: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(false);
        label->setAlignment(horizontal | Qt::AlignTop);
        label->setForegroundRole(QPalette::ButtonText);
        if (control.kind == layout::Kind::Label) {
            label->setAutoFillBackground(true);
            label->setBackgroundRole(QPalette::Button);
        }
        return label;
    }
    case layout::Kind::Toggle:
    case layout::Kind::PushButton: {
        auto* button = new QPushButton(parent);
        button->setCheckable(control.kind == layout::Kind::Toggle);
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case layout::Kind::Rectangle:
        return new Outline(parent);
    }
    return nullptr;
}

// A field keeps what was typed into it. The model holds its text as UTF-8, in
// which a lone surrogate has no form, so the widget is written only when the
// model's text is not what the widget's text would be stored as: after a reset,
// or after any handler that changed the model's copy.
void showIn(QLineEdit* edit, const TextBox& field)
{
    if (edit->text().toStdString() != field.Text)
        edit->setText(toQString(field.Text));
}

// Only what differs is written, so that a widget is not redrawn for nothing.
void showIn(QLabel* label, const Label& control)
{
    const QString caption = toQString(control.Caption);
    if (label->text() != caption) {
        const QString before = label->text();
        label->setText(caption);
        accessibility::labelChanged(label, before);
    }
}

void showIn(QPushButton* button, const CheckBox& toggle)
{
    const QString caption = toQString(toggle.Caption);
    if (button->text() != caption)
        button->setText(caption);
    button->setChecked(toggle.Value == 1);
}

void showIn(QPushButton* button, const CommandButton& command)
{
    const QString caption = toQString(command.Caption);
    if (button->text() != caption)
        button->setText(caption);
}

} // namespace

template <typename Control, typename Window> auto& Form1Window::widgetsIn(Window& window)
{
    if constexpr (std::is_same_v<Control, TextBox>)
        return window.m_texts;
    else if constexpr (std::is_same_v<Control, Label>)
        return window.m_labels;
    else if constexpr (std::is_same_v<Control, CheckBox>)
        return window.m_checks;
    else if constexpr (std::is_same_v<Control, CommandButton>)
        return window.m_commands;
    else
        return window.m_shapes;
}

QWidget* Form1Window::widgetFor(AnyControl control) const
{
    return std::visit([this](auto member) -> QWidget* { return widgetOf(member); }, control);
}

Form1Window::Form1Window(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    accessibility::install();
    setObjectName("Form1");
    // The design's caption, set once: no handler changes it.
    setWindowTitle(toQString(m_form.Caption));
    setWindowIcon(picture::windowIcon());
    setFixedSize(layout::ClientWidth, layout::ClientHeight);
    // paintEvent covers every pixel of what it is asked to paint, so Qt's own
    // fill of the window's background first would only be painted over.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(toQFont(layout::Arial8));

    buildControls();
    m_explanations = new Explanations(*this);
    auto* singleFlush = new SingleFlush(this);
    for (QPushButton* command : m_commands)
        singleFlush->watch(command);
    auto* enterAsSpace = new EnterAsSpace(this);
    for (QPushButton* command : m_commands)
        enterAsSpace->watch(command);
    for (QPushButton* toggle : m_checks)
        enterAsSpace->watch(toggle);
    // Ten seconds, as GNOME's cursor-blink-timeout has it by default.
    new IdleCaret(this, std::chrono::seconds(10));
    bindModel();
    offerCopies();
    applyInputColours();
    choosePicture();

    run([this] { raiseEvent(m_form, TheForm {}, Event::Load); });

    centre();
    widgetOf(&Form1::Command1)->setFocus();
}

void Form1Window::centre()
{
    const QScreen* screen = this->screen();
    if (screen == nullptr)
        return;
    // move() places the frame; until the platform knows the frame, its margins
    // are zero and the client area is what gets centred.
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize frame = size().grownBy(margins);
    m_centredWithMargins = margins;
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frame, screen->availableGeometry()).topLeft());
}

void Form1Window::centreOnceTheFrameIsKnown()
{
    // A window manager adds its frame after the window is mapped, and the
    // window then moves to make room for it. Centre again once for that frame;
    // a move by the user later leaves the margins as they are, and the window
    // where the user put it.
    if (m_frameCentred || windowHandle() == nullptr)
        return;
    const QMargins margins = windowHandle()->frameMargins();
    if (margins.isNull())
        return;
    m_frameCentred = true;
    if (margins != m_centredWithMargins)
        centre();
}

void Form1Window::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    centreOnceTheFrameIsKnown();
    if (QWindow* handle = windowHandle())
        connect(handle, &QWindow::windowStateChanged, this, &Form1Window::keepOneSizeOnScreen, Qt::UniqueConnection);
}

void Form1Window::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    centreOnceTheFrameIsKnown();
}

void Form1Window::buildControls()
{
    for (const layout::Control& control : layout::controls()) {
        QWidget* widget = createWidget(control, this);
        widget->setFont(toQFont(control.font));
        const QRect box = pixels(control.place);
        widget->move(box.topLeft());
        widget->setFixedSize(box.size());
        if (!control.accessibleName.empty())
            widget->setAccessibleName(toQString(control.accessibleName));
        std::visit(
            [this, widget]<typename Control>(Control Form1::*member) {
                // The control's name, set once, is for the world outside.
                widget->setObjectName(toQString((m_form.*member).Name));
                auto& list = widgets<Control>();
                using Widget = std::remove_pointer_t<typename std::remove_reference_t<decltype(list)>::value_type>;
                list[kindIndex(member)] = qobject_cast<Widget*>(widget);
            },
            control.control);
    }

    // Raising from the back to the front leaves the front-most on top.
    for (auto it = layout::LabelsFrontToBack.rbegin(); it != layout::LabelsFrontToBack.rend(); ++it)
        widgetFor(*it)->raise();
    for (auto it = layout::WindowedFrontToBack.rbegin(); it != layout::WindowedFrontToBack.rend(); ++it)
        widgetFor(*it)->raise();

    for (std::size_t i = 1; i < layout::FocusOrder.size(); ++i)
        setTabOrder(widgetFor(layout::FocusOrder[i - 1]), widgetFor(layout::FocusOrder[i]));
}

void Form1Window::bindModel()
{
    Form1::forEachControl([this]<typename Control>(Control Form1::*member) {
        if constexpr (std::is_same_v<Control, TextBox>) {
            // textChanged rather than textEdited: a text set from code is typing too.
            connect(widgetOf(member), &QLineEdit::textChanged, this,
                [this, member](const QString& text) { textChanged(member, text); });
        } else if constexpr (std::is_same_v<Control, CheckBox>) {
            // toggled is the one path for a press, the Space key and a change
            // of the checked state from outside alike.
            connect(widgetOf(member), &QAbstractButton::toggled, this,
                [this, member](bool checked) { toggled(member, checked); });
        } else if constexpr (std::is_same_v<Control, CommandButton>) {
            connect(widgetOf(member), &QAbstractButton::clicked, this,
                [this, member] { run([this, member] { userClick(m_form, member); }); });
        }
    });
}

void Form1Window::offerCopies()
{
    std::vector<Label Form1::*> results;
    for (const Row& row : Rows)
        results.push_back(row.diameter);
    results.insert(results.end(), {&Form1::Label11, &Form1::Label10, &Form1::Label6});
    for (Label Form1::*result : results) {
        QLabel* label = widgetOf(result);
        // A custom menu rather than the label's own: a label that selects its
        // text would take the focus on a click.
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this,
            [this, label](const QPoint& at) { showCopyMenu(label, at); });
    }
}

void Form1Window::showCopyMenu(QLabel* label, const QPoint& at)
{
    // The number alone, as a spreadsheet wants it.
    const QString shown = shownValue(label->text());
    // Opened with popup(), not exec(): the menu waits without a nested event loop.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(QStringLiteral("Copy"));
    // An empty result copies nothing rather than emptying the clipboard.
    copy->setEnabled(!shown.isEmpty());
    connect(copy, &QAction::triggered, this, [shown] { QGuiApplication::clipboard()->setText(shown); });
    menu->popup(label->mapToGlobal(at));
}

void Form1Window::textChanged(TextBox Form1::*field, const QString& text)
{
    if (m_showingModel)
        return;
    (m_form.*field).Text = text.toStdString();
}

void Form1Window::toggled(CheckBox Form1::*toggle, bool checked)
{
    if (m_showingModel)
        return;
    if (checked != ((m_form.*toggle).Value == 1)) {
        run([this, toggle] { userClick(m_form, toggle); });
    }
}

void Form1Window::run(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const RuntimeError& error) {
        // The model keeps what the handler wrote before it failed; show that
        // first, then the report over it.
        showModel();
        report(error);
        return;
    }
    showModel();
}

void Form1Window::showModel()
{
    const QScopedValueRollback guard(m_showingModel, true);
    Form1::forEachControl([this]<typename Control>(Control Form1::*member) {
        if constexpr (!std::is_same_v<Control, Shape>)
            showIn(widgetOf(member), m_form.*member);
    });
    m_explanations->show(m_form);
}

void Form1Window::report(const RuntimeError& error)
{
    // Window-modal and opened with open(): the report waits without a nested
    // event loop, and the calculator takes events again once it is closed.
    auto* box = new QMessageBox(QMessageBox::Critical, toQString(words::ReportTitle),
        toQString(words::reportText(error.number(), error.what())), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Qt makes a modal window active and gives its OK button the focus. When
    // it closes, nothing but a window manager would make the calculator active
    // again; activated, the window gives the focus back to where it was.
    connect(box, &QDialog::finished, this, [this] { activateWindow(); });
    box->open();
}

void Form1Window::applyInputColours()
{
    // Input fields stand on the button face colour, not the usual base colour.
    for (QLineEdit* edit : m_texts) {
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, palette().color(QPalette::Button));
        colours.setColor(QPalette::Text, palette().color(QPalette::WindowText));
        edit->setPalette(colours);
    }
}

void Form1Window::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyInputColours();
    // ApplicationPaletteChange reaches every widget when the application's
    // palette changes, PaletteChange when the window's own resolved palette
    // does; choosing again when nothing changed costs nothing.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        choosePicture();
    QWidget::changeEvent(event);
}

// The window asks for no minimise and no maximise button, but where Qt draws
// the frame itself (a Wayland compositor that leaves it to the program) its
// decorations draw both whatever the flags say, and set the window's state
// directly. Pressing them changes nothing here: maximised or full screen goes
// back to the one size, and a Wayland window that was minimised, which the
// compositor may have no way to bring back, is shown again at once.
//
// On Wayland the request has to be taken back before the compositor answers
// it. Qt (6.4 at least) acknowledges a maximised configure and then commits
// at the fixed size, which weston ends the connection for; and asking for the
// normal state again sends nothing while Qt still holds the normal state as
// the compositor's last word. So the state goes back at once, and the surface
// the request went to is given up before the event loop sends it on: the
// window is shown again on a new one, in the normal state, and whatever the
// compositor answers is addressed to a surface that is gone.
void Form1Window::keepOneSizeOnScreen(Qt::WindowStates states)
{
    const Qt::WindowStates unwanted = Qt::WindowMaximized | Qt::WindowFullScreen;
    const bool wayland = QGuiApplication::platformName() == QStringLiteral("wayland");
    if ((states & unwanted) && wayland) {
        if (QWindow* handle = windowHandle())
            handle->setWindowStates(states & ~unwanted);
        hide();
        show();
        return;
    }
    if (states & unwanted)
        QTimer::singleShot(0, this, [this, unwanted] {
            if (QWindow* handle = windowHandle())
                handle->setWindowStates(handle->windowStates() & ~unwanted);
        });
    if ((states & Qt::WindowMinimized) && wayland)
        QTimer::singleShot(0, this, [this] {
            hide();
            show();
        });
}

void Form1Window::choosePicture()
{
    const picture::Shade shade = picture::shadeFor(palette());
    if (shade != m_shade) {
        m_shade = shade;
        update();
    }
}

QImage Form1Window::background() const
{
    // Taken again at every paint, so a move to a screen with another pixel
    // ratio needs nothing more; wrapping the read-only pixels costs nothing.
    return picture::imageOf(m_shade, devicePixelRatioF());
}

void Form1Window::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Where the picture does not reach, the button face shows.
    const QColor face = palette().color(QPalette::Button);
    const QImage scene = background();
    // The controls that fill their own ground are cut out of this paint, which
    // leaves a clip of many rectangles. Through such a clip the raster engine
    // blends the picture span by span and hands the spans to Qt's GUI thread
    // pool, whose threads, started for the first paint, keep a stack and a
    // malloc arena each (bench/README.md has what they cost). Clipped to one
    // rectangle at a time, the same pixels are copied row by row on this
    // thread. Unscaled only: under a fractional scale the rectangles would be
    // rounded to device pixels apart from each other.
    if (painter.deviceTransform().type() <= QTransform::TxTranslate) {
        // Only the strip that an opaque picture leaves needs the face.
        const QRegion bare = scene.hasAlphaChannel()
            ? QRegion(rect())
            : QRegion(rect()).subtracted(QRect(QPoint(0, 0), scene.deviceIndependentSize().toSize()));
        for (const QRect& part : event->region()) {
            painter.setClipRect(part);
            for (const QRect& strip : bare.intersected(part))
                painter.fillRect(strip, face);
            painter.drawImage(0, 0, scene);
        }
        return;
    }
    // Scaled, the picture's edge may fall inside a device pixel, which then
    // shows the face through it: the face goes under the whole window.
    painter.fillRect(rect(), face);
    painter.drawImage(0, 0, scene);
}
