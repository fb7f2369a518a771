// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The calculator's window: the widgets that show the Form1 model and pass the
// user's events to it.
//
// The model is the one source of truth. A widget event goes to the model's
// handler; afterwards showModel() writes the whole model back to the widgets,
// except that an input field keeps the text typed into it until a handler
// changes the model's copy. The window computes nothing and keeps no state of
// its own beyond the model; where each widget stands and how it looks is the
// layout's business.
#pragma once

#include "form/form1.h"
#include "window/picture.h"

#include <QMargins>
#include <QWidget>

#include <array>
#include <functional>
#include <string_view>

class Outline;
class QLabel;
class QLineEdit;
class QPushButton;
class RuntimeError;
class Explanations;

class Form1Window : public QWidget {
    Q_OBJECT

public:
    explicit Form1Window(QWidget* parent = nullptr);

    // What the window shows, as the handlers left it.
    const Form1& model() const { return m_form; }

    // The widget that shows that control of the model.
    QWidget* widgetFor(AnyControl control) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Centres the window, frame included, on its screen.
    void centre();
    void centreOnceTheFrameIsKnown();
    void buildControls();
    void bindModel();
    // Each diameter and comparison result offers "Copy" on a right click.
    void offerCopies();
    void showCopyMenu(QLabel* label, const QPoint& at);
    // Runs one handler to its end or to its error, then shows the model and
    // reports the error, if there was one.
    void run(const std::function<void()>& handler);
    void showModel();
    void report(const RuntimeError& error);
    void applyInputColours();
    // The picture follows the palette: redone whenever it changes.
    void choosePicture();
    void keepOneSizeOnScreen(Qt::WindowStates states);
    QImage background() const;

    void textChanged(TextBox Form1::*field, const QString& text);
    void toggled(CheckBox Form1::*toggle, bool checked);

    // The widgets of one kind of control, in the order of the model's
    // TextBoxes, Labels, CheckBoxes, CommandButtons or Shapes.
    template <typename Control, typename Window> static auto& widgetsIn(Window& window);
    template <typename Control> auto& widgets() { return widgetsIn<Control>(*this); }
    template <typename Control> auto* widgetOf(Control Form1::*member) const
    {
        return widgetsIn<Control>(*this)[kindIndex(member)];
    }

    Form1 m_form;
    std::array<QLineEdit*, TextBoxes.size()> m_texts {};
    std::array<QLabel*, Labels.size()> m_labels {};
    std::array<QPushButton*, CheckBoxes.size()> m_checks {};
    std::array<QPushButton*, CommandButtons.size()> m_commands {};
    std::array<Outline*, Shapes.size()> m_shapes {};
    // Set while the model is written to the widgets, so that the widgets'
    // change signals do not feed it back as user events.
    bool m_showingModel = false;
    picture::Shade m_shade = picture::Shade::Pale;
    // The frame margins the window was last centred with, and whether it has
    // been centred with the frame it is shown in.
    QMargins m_centredWithMargins;
    bool m_frameCentred = false;
    // The words on the fields, toggles and results, on hover and for a screen reader.
    Explanations* m_explanations = nullptr;
};
