#include "window/form1_window.h"

#include "form/events.h"
#include "form/number_rules.h"
#include "window/layout.h"
#include "window/outline.h"
#include "window/single_flush.h"

#include <QEvent>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>

#include <limits>

namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect Pixels(const layout::Place& place)
{
    constexpr int t = layout::TwipsPerPixel;
    return {place.left / t, place.top / t, place.width / t, place.height / t};
}

QFont ToQFont(const layout::Font& font)
{
    QFont qfont(ToQString(font.family));
    qfont.setPixelSize(font.pixelSize);
    qfont.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    return qfont;
}

QWidget* Create(const layout::Control& control, QWidget* parent)
{
    // Labels keep their caption at the top of their box, as the layout was drawn.
    const Qt::Alignment horizontal = control.align == layout::Align::Left ? Qt::AlignLeft : Qt::AlignHCenter;
    switch (control.kind) {
    case layout::Kind::InputField: {
        auto* edit = new QLineEdit(parent);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFrame(true);
        // QLineEdit cuts text at 32767 characters unless told otherwise.
        edit->setMaxLength(std::numeric_limits<int>::max());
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

} // namespace

Form1Window::Form1Window(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName("Form1");
    // The design's caption, set once: no handler changes it.
    setWindowTitle(ToQString(m_form.Caption));
    setWindowIcon(QIcon(":/icon.png"));
    setFixedSize(layout::ClientWidth, layout::ClientHeight);
    setFont(ToQFont(layout::Arial8));

    buildControls();
    auto* singleFlush = new SingleFlush(this);
    for (QPushButton* command : m_commands)
        singleFlush->watch(command);
    bindModel();
    applyInputColours();

    run([this] { Raise(m_form, "Form1", Event::Load); });

    if (const QScreen* screen = this->screen())
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()).topLeft());
    m_commands[0]->setFocus();
}

void Form1Window::buildControls()
{
    QHash<QString, QWidget*> byName;
    for (const layout::Control& control : layout::Controls()) {
        QWidget* widget = Create(control, this);
        const QString name = ToQString(control.name);
        widget->setObjectName(name);
        widget->setFont(ToQFont(control.font));
        const QRect box = Pixels(control.place);
        widget->move(box.topLeft());
        widget->setFixedSize(box.size());
        if (!control.accessibleName.empty())
            widget->setAccessibleName(ToQString(control.accessibleName));
        if (!control.accessibleDescription.empty())
            widget->setAccessibleDescription(ToQString(control.accessibleDescription));
        byName.insert(name, widget);
    }

    for (std::size_t i = 0; i < TextBoxes.size(); ++i)
        m_texts[i] = qobject_cast<QLineEdit*>(byName.value(ToQString((m_form.*TextBoxes[i]).Name)));
    for (std::size_t i = 0; i < Labels.size(); ++i)
        m_labels[i] = qobject_cast<QLabel*>(byName.value(ToQString((m_form.*Labels[i]).Name)));
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i)
        m_checks[i] = qobject_cast<QPushButton*>(byName.value(ToQString((m_form.*CheckBoxes[i]).Name)));
    for (std::size_t i = 0; i < CommandButtons.size(); ++i)
        m_commands[i] = qobject_cast<QPushButton*>(byName.value(ToQString((m_form.*CommandButtons[i]).Name)));

    // Raising from the back to the front leaves the front-most on top.
    for (auto it = layout::LabelsFrontToBack.rbegin(); it != layout::LabelsFrontToBack.rend(); ++it)
        byName.value(ToQString(*it))->raise();
    for (auto it = layout::WindowedFrontToBack.rbegin(); it != layout::WindowedFrontToBack.rend(); ++it)
        byName.value(ToQString(*it))->raise();

    for (std::size_t i = 1; i < layout::FocusOrder.size(); ++i)
        setTabOrder(byName.value(ToQString(layout::FocusOrder[i - 1])), byName.value(ToQString(layout::FocusOrder[i])));
}

void Form1Window::bindModel()
{
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        // textChanged rather than textEdited: a text set from code is typing too.
        connect(m_texts[i], &QLineEdit::textChanged, this, [this, i](const QString& text) { textChanged(i, text); });
    }
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        // toggled is the one path for a press, the Space key and a change of
        // the checked state from outside alike.
        connect(m_checks[i], &QAbstractButton::toggled, this, [this, i](bool checked) { toggled(i, checked); });
    }
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        const std::string_view name = (m_form.*CommandButtons[i]).Name;
        connect(m_commands[i], &QAbstractButton::clicked, this,
            [this, name] { run([this, name] { UserClick(m_form, name); }); });
    }
}

void Form1Window::textChanged(std::size_t index, const QString& text)
{
    if (m_showingModel)
        return;
    (m_form.*TextBoxes[index]).Text = text.toStdString();
}

void Form1Window::toggled(std::size_t index, bool checked)
{
    if (m_showingModel)
        return;
    const CheckBox& toggle = m_form.*CheckBoxes[index];
    if (checked != (toggle.Value == 1)) {
        const std::string_view name = toggle.Name;
        run([this, name] { UserClick(m_form, name); });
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
    // Only what differs is written, so that the cursor and selection of a field
    // being typed into stay where they are.
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        const QString text = ToQString((m_form.*TextBoxes[i]).Text);
        if (m_texts[i]->text() != text)
            m_texts[i]->setText(text);
    }
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        const QString caption = ToQString((m_form.*Labels[i]).Caption);
        if (m_labels[i]->text() != caption)
            m_labels[i]->setText(caption);
    }
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        const CheckBox& toggle = m_form.*CheckBoxes[i];
        const QString caption = ToQString(toggle.Caption);
        if (m_checks[i]->text() != caption)
            m_checks[i]->setText(caption);
        m_checks[i]->setChecked(toggle.Value == 1);
    }
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        const QString caption = ToQString((m_form.*CommandButtons[i]).Caption);
        if (m_commands[i]->text() != caption)
            m_commands[i]->setText(caption);
    }
}

void Form1Window::report(const RuntimeError& error)
{
    // Window-modal and opened with open(): the report waits without a nested
    // event loop, and the calculator takes events again once it is closed.
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("tyrecalc"),
        QStringLiteral("Run-time error '%1':\n\n%2").arg(error.number()).arg(error.what()), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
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
    QWidget::changeEvent(event);
}

const QPixmap& Form1Window::background()
{
    // Decoded once for the screen's pixel ratio; again only if the window
    // moves to a screen with another ratio.
    const qreal ratio = devicePixelRatioF() > 1.0 ? 2.0 : 1.0;
    if (m_background.isNull() || m_background.devicePixelRatio() != ratio) {
        QImage image;
        if (ratio > 1.0)
            image = QImageReader(QStringLiteral(":/background@2x.jpg")).read();
        if (image.isNull()) {
            image = QImageReader(QStringLiteral(":/background.jpg")).read();
            image.setDevicePixelRatio(1.0);
        } else {
            image.setDevicePixelRatio(2.0);
        }
        m_background = QPixmap::fromImage(image);
    }
    return m_background;
}

void Form1Window::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Where the picture does not reach, the button face shows.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.drawPixmap(0, 0, background());
}
