// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window at work: typing, pressing, the error report, and the model and
// the widgets staying in step.
#include "model_support.h"
#include "window_support.h"

#include "form/form1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// The name must be that of a QLabel in the window, because the pointer from findControl() is used
// without a null check.
QString labelText(Form1Window& window, std::string_view label)
{
    return findControl<QLabel>(window, label)->text();
}

// What a widget shows, in the model's terms: a field's text as the model
// stores it, a toggle's state as contentOf() writes a toggle's value.
std::string shownBy(Form1Window& window, const TextBox& field)
{
    // The field's UTF-16 text is converted to UTF-8 here, so text with no UTF-8 form is compared
    // in its converted form, not unit by unit.
    return findControl<QLineEdit>(window, field.Name)->text().toStdString();
}
std::string shownBy(Form1Window& window, const Label& label)
{
    return labelText(window, label.Name).toStdString();
}
std::string shownBy(Form1Window& window, const CheckBox& toggle)
{
    const QPushButton* button = findControl<QPushButton>(window, toggle.Name);
    // The wording has to match contentOf() character for character, since showsModel() compares
    // plain strings. A pressed toggle reads "value 1, caption +", a released one "value 0, caption
    // -".
    return "value " + std::to_string(button->isChecked() ? 1 : 0) + ", caption " + button->text().toStdString();
}
std::string shownBy(Form1Window& window, const CommandButton& command)
{
    return findControl<QPushButton>(window, command.Name)->text().toStdString();
}
// A shape has no text to compare. This overload lets showsModel() visit shapes with the same
// lambda as other controls, and it agrees with the model only as long as contentOf() is empty for
// a shape too.
std::string shownBy(Form1Window&, const Shape&)
{
    return {};
}

// Every widget shows what the model holds.
bool showsModel(Form1Window& window, QString& mismatch)
{
    const Form1& form = window.model();
    // Each control arrives as a pointer to member with its own type, which is how the compiler
    // picks the matching shownBy() overload. A new kind of control needs an overload there before
    // this compiles.
    Form1::forEachControl([&](auto member) {
        if (shownBy(window, form.*member) != contentOf(form.*member))
            mismatch += toQString((form.*member).Name) + QLatin1Char(' ');
    });
    return mismatch.isEmpty();
}

// Finds the report as a child of the window, at any depth, and gives nullptr when there is none.
// Visibility is not asked, so a report that is closed but not yet deleted is still found.
QMessageBox* openReport(Form1Window& window)
{
    return window.findChild<QMessageBox*>();
}

// The menu that a right click on the middle of the label opens, or nullptr
// when none opens. The click goes to the window, as the platform's does, so
// that Qt turns it into a context menu event for the control in front there.
QMenu* rightClickMenu(Form1Window& window, std::string_view label)
{
    const QLabel* target = findControl<QLabel>(window, label);
    // geometry() is in the coordinates of the label's parent, while the click is in those of the
    // window. The two have to coincide for the click to land on the label.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, target->geometry().center());
    // Events still waiting in the queue are handled first, so that a menu opened by one of them is
    // seen by the search below.
    QCoreApplication::processEvents();
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        // A menu that was closed may still exist as a child of the window, so being found is not
        // enough: it must be on screen.
        if (menu->isVisible())
            return menu;
    }
    return nullptr;
}

// The text must match exactly, including any ampersand that marks a shortcut letter: "Copy" does
// not find "&Copy".
QAction* menuAction(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Each test opens its own window, so no form state passes from one to the
// next. The clipboard is shared by the whole process, which is why the copy tests set it to a
// known text first.
class TestWindowUse : public QObject {
    Q_OBJECT

private slots:
    void typicalUse();
    void everyWayOfPressingAToggleReachesTheModel_data();
    void everyWayOfPressingAToggleReachesTheModel();
    void rejectedComparisonReleasesTheToggles();
    void resetEmptiesFieldsAndDiameters();
    void enterAndEscapePressNoButton();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void aHeldKeyPressesOnce_data();
    void aHeldKeyPressesOnce();
    void showingTheModelLeavesTheCursorAlone();
    void overflowIsReportedAndTheWindowGoesOn();
    void copyPutsTheShownResultOnTheClipboard_data();
    void copyPutsTheShownResultOnTheClipboard();
    void copyOfAnEmptyResultIsOffered_data();
    void copyOfAnEmptyResultIsOffered();
    void onlyResultsOfferCopy();
    void longTextIsKeptWhole_data();
    void longTextIsKeptWhole();
    void typedTextStaysAsTyped_data();
    void typedTextStaysAsTyped();
};

// Walks the worked example from typing to the switch to inches, each step building on the one
// before. Inside this function typicalUse:: still means the namespace, although the method has the
// same name, because a name before :: is looked up only among namespaces and types.
void TestWindowUse::typicalUse()
{
    auto window = shownWindow();
    QVERIFY(window);

    // The labels of the comparison, as the worked example names them.
    const auto verifyShown = [&window](const typicalUse::Shown& shown) {
        QCOMPARE(labelText(*window, "Label4"), toQString(shown.row1));
        QCOMPARE(labelText(*window, "Label19"), toQString(shown.row2));
        QCOMPARE(labelText(*window, "Label11"), toQString(shown.leftOfPercent));
        QCOMPARE(labelText(*window, "Label10"), toQString(shown.rightOfPercent));
        QCOMPARE(labelText(*window, "Label6"), toQString(shown.lift));
    };

    typeTypicalRows(*window);
    // The model is copied before any button is pressed, so the texts checked here got there by
    // typing alone.
    Form1 model = window->model();
    for (const typicalUse::Typed& typed : typicalUse::Sizes)
        QCOMPARE((model.*named<TextBox>(typed.field)).Text, std::string(typed.text));

    pressButton(*window, "Command1");
    QCOMPARE(labelText(*window, "Label4"), toQString(typicalUse::InCentimetres.row1));
    QCOMPARE(labelText(*window, "Label19"), toQString(typicalUse::InCentimetres.row2));

    // The comparison works on the marked rows, so the toggles have to be pressed before Command3.
    // The "+" caption proves that each press arrived.
    for (const std::string_view toggle : typicalUse::Toggles) {
        pressButton(*window, toggle);
        QCOMPARE(findControl<QPushButton>(*window, toggle)->text(), QString("+"));
    }
    pressButton(*window, "Command3");
    verifyShown(typicalUse::InCentimetres);

    // The switch alone must convert diameters and comparison: neither Command1 nor Command3 is
    // pressed again before all five labels are checked.
    pressButton(*window, "Command7");
    verifyShown(typicalUse::InInches);
    for (const auto member : UnitLabels)
        QCOMPARE(labelText(*window, (window->model().*member).Name), QString("in"));
    QPushButton* unitButton = findControl<QPushButton>(*window, "Command7");
    // The caption offers the next switch, not the present unit: it reads "set metric" while inches
    // are shown.
    QCOMPARE(unitButton->text(), QString("set metric"));
    // The caption is the button's accessible name, so it follows the switch.
    QCOMPARE(QAccessible::queryAccessibleInterface(unitButton)->text(QAccessible::Name), QString("set metric"));
    // A result is read as its value: it follows the switch as well.
    QAccessibleTextInterface* row1
        = QAccessible::queryAccessibleInterface(findControl<QLabel>(*window, "Label4"))->textInterface();
    QVERIFY(row1);
    // The label itself shows " 25.49" with a leading blank; the accessible text is the figure
    // without it.
    QCOMPARE(row1->text(0, row1->characterCount()), QString("25.49"));

    QString mismatch;
    QVERIFY2(showsModel(*window, mismatch), qPrintable(mismatch));
    QCOMPARE(window->windowTitle().size(), qsizetype(91));
}

void TestWindowUse::everyWayOfPressingAToggleReachesTheModel_data()
{
    // The number selects a branch of the switch in the test, where 3 falls to the default branch.
    // A new way needs both a row here and a case there.
    QTest::addColumn<int>("way");
    QTest::newRow("mouse click") << 0;
    QTest::newRow("space key") << 1;
    QTest::newRow("click() from code") << 2;
    QTest::newRow("setChecked() from code") << 3;
}

void TestWindowUse::everyWayOfPressingAToggleReachesTheModel()
{
    QFETCH(int, way);
    auto window = shownWindow();
    QVERIFY(window);
    QPushButton* toggle = findControl<QPushButton>(*window, "Check2");
    // Only setChecked() uses the argument. The other ways flip whatever state the toggle has, so
    // the calls must alternate, starting with true on a released toggle.
    const auto press = [&](bool down) {
        switch (way) {
        case 0:
            QTest::mouseClick(toggle, Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(toggle, Qt::Key_Space);
            break;
        case 2:
            toggle->click();
            break;
        default:
            toggle->setChecked(down);
        }
    };

    press(true);
    QCOMPARE(window->model().Check2.Value, std::int16_t(1));
    QCOMPARE(toggle->text(), QString("+"));
    QVERIFY(toggle->isChecked());
    // The neighbouring toggle must stay at 0: a press reaches its own control in the model and no
    // other.
    QCOMPARE(window->model().Check1.Value, std::int16_t(0));

    press(false);
    QCOMPARE(window->model().Check2.Value, std::int16_t(0));
    QCOMPARE(toggle->text(), QString("-"));
    QVERIFY(!toggle->isChecked());
}

// The comparison releases toggles from code; the widgets must follow.
void TestWindowUse::rejectedComparisonReleasesTheToggles()
{
    auto window = shownWindow();
    QVERIFY(window);
    // Three toggles are marked while all the fields are still empty.
    for (const char* name : {"Check1", "Check2", "Check6"})
        pressButton(*window, name);
    // Confirms that the last toggle really went down. Without this, the checks after Command3
    // could pass simply because the presses had no effect.
    QVERIFY(findControl<QPushButton>(*window, "Check6")->isChecked());

    pressButton(*window, "Command3");
    // Goes through all the toggles, not only the three pressed, so one that was wrongly set by the
    // comparison is found too.
    for (const auto member : CheckBoxes) {
        QPushButton* toggle = findControl<QPushButton>(*window, (window->model().*member).Name);
        QVERIFY2(!toggle->isChecked(), qPrintable(toggle->objectName()));
        QCOMPARE(toggle->text(), QString("-"));
    }
    QCOMPARE(labelText(*window, "Label11"), QString("--"));
    QCOMPARE(labelText(*window, "Label10"), QString("--"));
    QCOMPARE(labelText(*window, "Label6"), QString("--"));
}

void TestWindowUse::resetEmptiesFieldsAndDiameters()
{
    auto window = shownWindow();
    QVERIFY(window);
    typeInto(*window, "Text4", "1000");
    typeInto(*window, "Text5", "16");
    pressButton(*window, "Command1");
    // The diameter has to be there first, or finding it empty after the reset would prove nothing.
    QVERIFY(!labelText(*window, "Label8").isEmpty());
    pressButton(*window, "Check2");

    pressButton(*window, "Command5");
    QCOMPARE(findControl<QLineEdit>(*window, "Text4")->text(), QString());
    QCOMPARE(findControl<QLineEdit>(*window, "Text5")->text(), QString());
    QCOMPARE(labelText(*window, "Label8"), QString());
    // The reset covers fields and diameters only: a toggle pressed before it is still pressed
    // afterwards.
    QVERIFY(findControl<QPushButton>(*window, "Check2")->isChecked());
    QString mismatch;
    QVERIFY2(showsModel(*window, mismatch), qPrintable(mismatch));
}

// No button is the default or the cancel button of the window.
void TestWindowUse::enterAndEscapePressNoButton()
{
    auto window = shownWindow();
    QVERIFY(window);
    window->activateWindow();
    // QApplication::focusWidget() gives a widget only while the application has an active window,
    // so activation must be complete before the focus is checked.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    typeInto(*window, "Text6", "26");
    QLineEdit* field = findControl<QLineEdit>(*window, "Text6");
    QTRY_COMPARE(QApplication::focusWidget(), field);

    // A copy, not a reference, so that it keeps the state from before the keys.
    const Form1 before = window->model();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(field, key);
    // The first keys go straight to the field. These go to the window, from where Qt passes them
    // on to the focused widget, as it does with real keys.
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    QTest::keyClick(window->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    // With 26 in Text6, a run of Command1 would fill Label13, so an empty label shows that no key
    // pressed that button.
    QCOMPARE(labelText(*window, "Label13"), QString());
    QVERIFY(window->model() == before);
    QCOMPARE(field->text(), QString("26"));
    QCOMPARE(QApplication::focusWidget(), field);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
        // Inside a dialog, an auto-default button becomes the default button when it gets the
        // focus, so isDefault() alone would not settle the matter.
        QVERIFY2(!button->autoDefault(), qPrintable(button->objectName()));
    }

    pressButton(*window, "Command1");
    // The field was ready to be computed all along: 26 inches times 2.54 is 66.04 centimetres.
    QCOMPARE(labelText(*window, "Label13"), QString(" 66.04"));
}

namespace {

// The three keys that press a focused button.
struct PressKey {
    const char* name;
    Qt::Key key;
    // Part of the event sent: the Enter key of the keypad carries KeypadModifier, while Return
    // carries no modifier.
    Qt::KeyboardModifiers modifiers;
};
// The data rows hold an index into this array instead of the key itself, so the tests must look
// the key up here.
constexpr std::array<PressKey, 3> PressKeys {{
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
}};

// How far the typical use has gone before the key is pressed.
enum class Stage { Fresh, Typed, Computed, Marked };

// The stages add up, because each is compared with >=. Computed, for example, types the rows and
// presses Command1 but marks no toggle. The order of the enumerators therefore matters, and a new
// stage has to go in at its proper place.
void bringTo(Form1Window& window, Stage stage)
{
    if (stage >= Stage::Typed)
        typeTypicalRows(window);
    if (stage >= Stage::Computed)
        pressButton(window, "Command1");
    if (stage >= Stage::Marked) {
        for (std::string_view toggle : typicalUse::Toggles)
            pressButton(window, toggle);
    }
}

// The caption or text of a control, whatever its kind.
QString shownText(Form1Window& window, std::string_view name)
{
    // The kinds are tried in turn, relying on findControl() to give nullptr for a control of
    // another kind. A name that is neither a label nor a field must belong to a button, since the
    // last result is not checked.
    if (auto* label = findControl<QLabel>(window, name))
        return label->text();
    if (auto* edit = findControl<QLineEdit>(window, name))
        return edit->text();
    return findControl<QPushButton>(window, name)->text();
}

// Gives the control the keyboard focus in the active window, as Tab would.
bool focusOn(Form1Window& window, QWidget* control)
{
    window.activateWindow();
    // hasFocus() is true only in the active window, so the activation has to be waited for before
    // the focus is set and checked.
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    control->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([control] { return control->hasFocus(); });
}

} // namespace

// Each key on each kind of button: one click, one run of its handler, and
// what that run shows by the design's worked example.
void TestWindowUse::keysPressTheFocusedButton_data()
{
    // Six controls times three keys give 18 rows. Key and stage travel as int, so that neither
    // type has to be registered with Qt's meta-type system.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("shownBy");
    QTest::addColumn<QString>("shown");
    struct Case {
        const char* control;
        const char* does;
        Stage stage;
        const char* shownBy;
        const char* shown;
    };
    // The comparison's 0.65 is half the difference of the two diameters: (64.75 - 63.45) / 2.
    // Command7 needs computed diameters to convert, and 64.75 / 2.54 gives 25.49. The toggles need
    // no preparation and show their own new caption.
    const Case cases[] = {
        {"Command1", "compute diam", Stage::Typed, "Label4", " 64.75"},
        {"Command3", "compare", Stage::Marked, "Label6", " 0.65"},
        {"Command7", "set imperial", Stage::Computed, "Label4", " 25.49"},
        {"Command5", "reset all values", Stage::Computed, "Text1", ""},
        {"Check1", "row 1 toggle", Stage::Fresh, "Check1", "+"},
        {"Check6", "row 6 toggle", Stage::Fresh, "Check6", "+"},
    };
    for (const Case& c : cases) {
        for (std::size_t k = 0; k < PressKeys.size(); ++k)
            QTest::addRow("%s on %s", PressKeys[k].name, c.does)
                << c.control << int(k) << int(c.stage) << c.shownBy << c.shown;
    }
}

void TestWindowUse::keysPressTheFocusedButton()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, stage);
    QFETCH(QString, shownBy);
    QFETCH(QString, shown);
    auto window = shownWindow();
    QVERIFY(window);
    // This has to come before the signal spies are set up, since it presses buttons itself and
    // those clicks must not be counted.
    bringTo(*window, Stage(stage));
    QPushButton* button = findControl<QPushButton>(*window, control.toStdString());
    QVERIFY(button);
    QVERIFY(focusOn(*window, button));
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    // A QSignalSpy can be neither copied nor moved, so the vector holds pointers. Entry i watches
    // button i of the list, and the loop below relies on that pairing.
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (QPushButton* any : buttons)
        clicks.push_back(std::make_unique<QSignalSpy>(any, &QAbstractButton::clicked));

    // Through the window, as the keyboard's keys come.
    const PressKey& press = PressKeys[std::size_t(key)];
    QTest::keyClick(window->windowHandle(), press.key, press.modifiers);

    QCOMPARE(shownText(*window, shownBy.toStdString()), shown);
    // The focused button must have clicked exactly once and the others not at all. This catches a
    // key that is handled twice as well as one that also presses another button.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        QVERIFY2(
            clicks[std::size_t(i)]->size() == (buttons[i] == button ? 1 : 0), qPrintable(buttons[i]->objectName()));
    // Pressing by key must not move the focus, or the next key would go to another control.
    QCOMPARE(QApplication::focusWidget(), button);
    QString mismatch;
    QVERIFY2(showsModel(*window, mismatch), qPrintable(mismatch));
    // Asked again after the press, because a button can become the default while it is in use.
    for (QPushButton* any : window->findChildren<QPushButton*>())
        QVERIFY2(!any->isDefault() && !any->autoDefault(), qPrintable(any->objectName()));
}

// Held down, a key repeats; the button goes down once and clicks once, when
// the key comes up, as it does for Space.
void TestWindowUse::aHeldKeyPressesOnce_data()
{
    // Both controls alternate between two captions, so two clicks would bring the first caption
    // back. The expected text therefore fails on an even number of clicks, and the spy gives the
    // exact count.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    for (std::size_t k = 0; k < PressKeys.size(); ++k) {
        QTest::addRow("%s held on a toggle", PressKeys[k].name) << "Check2" << int(k) << "+";
        QTest::addRow("%s held on set imperial", PressKeys[k].name) << "Command7" << int(k) << "set metric";
    }
}

void TestWindowUse::aHeldKeyPressesOnce()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, shown);
    auto window = shownWindow();
    QVERIFY(window);
    QPushButton* button = findControl<QPushButton>(*window, control.toStdString());
    QVERIFY(focusOn(*window, button));
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    const PressKey& press = PressKeys[std::size_t(key)];
    // The events are built by hand because the repeat mark has to be set on some of them.
    // sendEvent() returns only after the event is handled, so an event on the stack is enough.
    const auto send = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, press.key, press.modifiers, press.key == Qt::Key_Space ? " " : "\r", autoRepeat);
        QApplication::sendEvent(button, &event);
    };

    send(QEvent::KeyPress, false);
    QVERIFY(button->isDown());
    // X11 repeats a held key as release and press pairs marked as repeats.
    for (int i = 0; i < 5; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    // Five repeats have passed without a click, and the button is still down: only the release
    // without the repeat mark lets it go.
    QCOMPARE(clicks.size(), 0);
    QVERIFY(button->isDown());
    send(QEvent::KeyRelease, false);

    QCOMPARE(clicks.size(), 1);
    QVERIFY(!button->isDown());
    QCOMPARE(button->text(), shown);
}

void TestWindowUse::showingTheModelLeavesTheCursorAlone()
{
    auto window = shownWindow();
    QVERIFY(window);
    typeInto(*window, "Text1", "205");
    QLineEdit* field = findControl<QLineEdit>(*window, "Text1");
    // Between the 2 and the 0 of "205". QLineEdit::setText() would move the cursor to the end,
    // position 3, so a needless rewrite of the field shows up here.
    field->setCursorPosition(1);
    field->setFocus();

    // click() from code sends no mouse event, so the field is disturbed only by what the command
    // itself does.
    findControl<QPushButton>(*window, "Command1")->click();
    QCOMPARE(field->cursorPosition(), 1);
    QCOMPARE(field->text(), QString("205"));
}

void TestWindowUse::overflowIsReportedAndTheWindowGoesOn()
{
    auto window = shownWindow();
    QVERIFY(window);
    // Rows are computed top to bottom: row 1 is done before row 5 overflows,
    // row 6 is never reached.
    typeInto(*window, "Text1", "205");
    typeInto(*window, "Text2", "65");
    typeInto(*window, "Text3", "15");
    // This is the value that stops the command. The 20 entered in the same field further down goes
    // through.
    typeInto(*window, "Text6", "200");
    typeInto(*window, "Text12", "26");

    // A nested event loop would not return here while the report is open.
    pressButton(*window, "Command1");
    QMessageBox* report = openReport(*window);
    QVERIFY(report);
    QTRY_VERIFY(report->isVisible());
    QCOMPARE(report->parentWidget(), window.get());
    QCOMPARE(report->windowModality(), Qt::WindowModal);
    QCOMPARE(report->icon(), QMessageBox::Critical);
    QCOMPARE(report->windowTitle(), QString("tyrecalc"));
    QCOMPARE(report->text(), QString("Run-time error '6':\n\nOverflow"));
    QCOMPARE(report->buttons().size(), qsizetype(1));
    QVERIFY(report->button(QMessageBox::Ok));

    // The labels show what the command wrote before it stopped.
    QCOMPARE(labelText(*window, "Label4"), QString(" 64.75"));
    QCOMPARE(labelText(*window, "Label13"), QString());
    QCOMPARE(labelText(*window, "Label26"), QString());
    QString mismatch;
    QVERIFY2(showsModel(*window, mismatch), qPrintable(mismatch));

    QTest::mouseClick(report->button(QMessageBox::Ok), Qt::LeftButton);
    // Waits until the window has no report as a child any more. Hiding it is not enough: the
    // report must be deleted, which may take another turn of the event loop.
    QTRY_VERIFY(openReport(*window) == nullptr);

    QLineEdit* row5 = findControl<QLineEdit>(*window, "Text6");
    // Emptied first, so that the field holds 20 alone and not 20 joined to the old 200.
    row5->clear();
    typeInto(*window, "Text6", "20");
    pressButton(*window, "Command1");
    QVERIFY(openReport(*window) == nullptr);
    // 20 and 26 inches times 2.54 are 50.8 and 66.04 centimetres. Row 6, which the overflow kept
    // from being reached, is now computed as well.
    QCOMPARE(labelText(*window, "Label13"), QString(" 50.8"));
    QCOMPARE(labelText(*window, "Label26"), QString(" 66.04"));
}

// The figures are the worked example's, as a user would paste them elsewhere.
void TestWindowUse::copyPutsTheShownResultOnTheClipboard_data()
{
    // The copied text is given without the blank that the label shows in front of it; the test
    // adds the blank when it checks the label.
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("inches");
    QTest::addColumn<QString>("copied");
    QTest::newRow("row 1 diameter") << "Label4" << false << "64.75";
    QTest::newRow("row 2 diameter") << "Label19" << false << "63.45";
    // The percentages compare the two diameters: 63.45 / 64.75 is about 0.98, and 64.75 / 63.45
    // about 1.02.
    QTest::newRow("left of the percent sign") << "Label11" << false << "98";
    QTest::newRow("right of the percent sign") << "Label10" << false << "102";
    QTest::newRow("axle lift") << "Label6" << false << "0.65";
    QTest::newRow("row 1 diameter in inches") << "Label4" << true << "25.49";
    QTest::newRow("row 2 diameter in inches") << "Label19" << true << "24.98";
    QTest::newRow("axle lift in inches") << "Label6" << true << "0.25";
}

void TestWindowUse::copyPutsTheShownResultOnTheClipboard()
{
    QFETCH(QString, label);
    QFETCH(bool, inches);
    QFETCH(QString, copied);
    auto window = shownWindow();
    QVERIFY(window);
    compareTypicalRows(*window);
    if (inches)
        pressButton(*window, "Command7");
    // Leaves a field with the focus and with text of its own, which the checks at the end need to
    // show that copying disturbs neither.
    typeInto(*window, "Text6", "2");
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    // Replaces what an earlier row may have left on the clipboard, so that only a copy made in
    // this run can give the expected text.
    QApplication::clipboard()->setText("before");

    QMenu* menu = rightClickMenu(*window, label.toStdString());
    QVERIFY(menu);
    QAction* copy = menuAction(*menu, "Copy");
    QVERIFY(copy);
    QVERIFY(copy->isEnabled());
    // The entry is clicked at its place in the menu instead of being triggered from code, so the
    // path a user takes is what gets tested.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
    QTRY_VERIFY(!menu->isVisible());

    QCOMPARE(QApplication::clipboard()->text(), copied);
    // The label still shows its blank, the field still has the focus and
    // what was typed into it.
    QCOMPARE(labelText(*window, label.toStdString()), " " + copied);
    QCOMPARE(QApplication::focusWidget(), focused);
    QCOMPARE(findControl<QLineEdit>(*window, "Text6")->text(), QString("2"));
}

// Before any comparison, and for a row that was never computed, the menu is
// there but has nothing to copy: the clipboard keeps what it held.
void TestWindowUse::copyOfAnEmptyResultIsOffered_data()
{
    QTest::addColumn<QString>("label");
    // The nine result labels: six diameters, then the three figures of the comparison.
    for (const char* label :
        {"Label4", "Label19", "Label8", "Label23", "Label13", "Label26", "Label11", "Label10", "Label6"})
        QTest::newRow(label) << label;
}

void TestWindowUse::copyOfAnEmptyResultIsOffered()
{
    QFETCH(QString, label);
    auto window = shownWindow();
    QVERIFY(window);
    QApplication::clipboard()->setText("before");

    QMenu* menu = rightClickMenu(*window, label.toStdString());
    QVERIFY(menu);
    QAction* copy = menuAction(*menu, "Copy");
    QVERIFY(copy);
    QVERIFY(!copy->isEnabled());
    // Clicking the disabled entry must not copy anything. It may also leave the menu open, so
    // Escape closes it before the clipboard is checked.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));
}

// Captions, units and separators are not results: a right click on them
// opens nothing.
void TestWindowUse::onlyResultsOfferCopy()
{
    auto window = shownWindow();
    QVERIFY(window);
    // The results are filled in first, so a menu that fails to open cannot be put down to there
    // being nothing to copy.
    compareTypicalRows(*window);
    for (const char* label :
        {"Label5", "Label20", "Label12", "Label2", "Label3", "Label28", "Label7", "Label1", "Label34", "Label25"})
        QVERIFY2(rightClickMenu(*window, label) == nullptr, label);
}

void TestWindowUse::longTextIsKeptWhole_data()
{
    // Text set from code takes another way into the field than pasted text, and neither may
    // shorten it.
    QTest::addColumn<bool>("paste");
    QTest::newRow("pasted") << true;
    QTest::newRow("set from code") << false;
}

void TestWindowUse::longTextIsKeptWhole()
{
    QFETCH(bool, paste);
    auto window = shownWindow();
    QVERIFY(window);
    QLineEdit* field = findControl<QLineEdit>(*window, "Text10");
    // Digits first, so the text still reads as a number.
    QString text = QString("1000") + QString(100000 - 4, 'x');

    if (paste) {
        QApplication::clipboard()->setText(text);
        // Makes sure the clipboard itself holds the whole text, so that a loss found later must
        // have happened in the field.
        QCOMPARE(QApplication::clipboard()->text().size(), text.size());
        field->setFocus();
        field->paste();
    } else {
        field->setText(text);
    }
    // A QLineEdit takes 32767 characters unless told otherwise, so 100000 fit only if the window
    // raises that limit.
    QCOMPARE(field->text().size(), qsizetype(100000));
    QCOMPARE(field->text(), text);
    // The model counts bytes of UTF-8. The text is four digits and 99996 times x, all ASCII, so
    // bytes and characters are equal in number.
    QCOMPARE(window->model().Text10.Text.size(), std::size_t(100000));
    QCOMPARE(window->model().Text10.Text, text.toStdString());

    typeInto(*window, "Text11", "16");
    pressButton(*window, "Command1");
    // A diameter appears, so the digits in front of the long tail were still read as a number.
    QCOMPARE(labelText(*window, "Label23"), QString(" 91.44"));
}

// Only "reset all values" writes an input field. Whatever a field holds stays
// as it is through every other button and toggle, even text that has no UTF-8
// form, which the model can hold only approximately.
void TestWindowUse::typedTextStaysAsTyped_data()
{
    QTest::addColumn<QString>("text");
    const auto units = [](std::initializer_list<char16_t> codes) {
        // The length is passed explicitly, so a NUL among the units does not end the text. QString
        // makes its own copy, so the list need not outlive the call.
        return QString(reinterpret_cast<const QChar*>(codes.begin()), qsizetype(codes.size()));
    };
    QTest::newRow("lone high surrogate") << units({0xD800});
    QTest::newRow("lone low surrogate") << units({0xDC00});
    QTest::newRow("surrogates in reverse order") << units({0xDE00, 0xD83D});
    QTest::newRow("digits, then a lone surrogate") << units({u'2', u'0', u'5', 0xD83D});
    QTest::newRow("lone surrogate, then digits") << units({0xDBFF, u'1', u'5'});
    // A valid pair does have a UTF-8 form, unlike the lone and reversed surrogates above.
    QTest::newRow("surrogate pair") << units({0xD83D, 0xDE00});
    QTest::newRow("NUL alone") << units({0});
    QTest::newRow("NUL inside digits") << units({u'2', 0, u'0', u'5'});
    QTest::newRow("noncharacter") << units({0xFFFF});
    QTest::newRow("combining mark alone") << units({0x0301});
    // 40000 digits and one surrogate: a field that cut its text at 32767 would lose the surrogate
    // at the end.
    QTest::newRow("longer than 32767 characters, lone surrogate last")
        << QString(40000, QLatin1Char('7')) + units({0xD800});
}

void TestWindowUse::typedTextStaysAsTyped()
{
    QFETCH(QString, text);
    auto window = shownWindow();
    QVERIFY(window);
    // QVERIFY2 returns only from this lambda when it fails, not from the test. The loop over the
    // buttons therefore has to ask whether the test has failed.
    const auto verifyFieldsHold = [&window](const QString& expected, const char* after) {
        for (const auto member : TextBoxes) {
            const QString held = findControl<QLineEdit>(*window, (window->model().*member).Name)->text();
            QVERIFY2(held == expected,
                qPrintable(QStringLiteral("%1 after %2").arg(toQString((window->model().*member).Name), after)));
        }
    };

    // The same text in every field: where it reads as a number, each command
    // has diameters to write beside it.
    for (const auto member : TextBoxes) {
        QLineEdit* field = findControl<QLineEdit>(*window, (window->model().*member).Name);
        field->setFocus();
        // The fields start out empty, so inserting at the cursor leaves exactly this text in each.
        field->insert(text);
    }
    verifyFieldsHold(text, "typing");

    // Command1, Command3 and Command7 come up more than once with other toggles pressed in
    // between, so the fields are checked across several states of the form. Command5 is left out
    // because it is the one button meant to empty them.
    for (const char* button : {"Command1", "Check1", "Check4", "Command3", "Command7", "Command1", "Command3",
             "Command7", "Check2", "Check3", "Check5", "Check6", "Command3", "Check1"}) {
        pressButton(*window, button);
        verifyFieldsHold(text, button);
        // Stops at the first button that changed a field; otherwise the later presses would report
        // the same damage again.
        if (QTest::currentTestFailed())
            return;
    }

    pressButton(*window, "Command5");
    verifyFieldsHold(QString(), "Command5");
    for (const auto member : TextBoxes)
        QCOMPARE((window->model().*member).Text, std::string());
    QString mismatch;
    QVERIFY2(showsModel(*window, mismatch), qPrintable(mismatch));
}

// QTEST_MAIN creates the QApplication that the widgets need and runs the slots. The .moc file is
// included after it because a class with Q_OBJECT that is declared in a source file needs its
// generated code in the same translation unit.
QTEST_MAIN(TestWindowUse)
#include "test_window_use.moc"
