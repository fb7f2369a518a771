// The window at work: typing, pressing, the error report, and the model and
// the widgets staying in step.
#include "window_support.h"

#include "form/form1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <string>

namespace {

QString Shown(Form1Window& window, std::string_view label)
{
    return Control<QLabel>(window, label)->text();
}

// Every widget shows what the model holds.
bool ShowsModel(Form1Window& window, QString& mismatch)
{
    const Form1& form = window.model();
    for (const auto member : TextBoxes) {
        if (Control<QLineEdit>(window, (form.*member).Name)->text() != QString::fromStdString((form.*member).Text))
            mismatch = Name((form.*member).Name);
    }
    for (const auto member : Labels) {
        if (Shown(window, (form.*member).Name) != QString::fromStdString((form.*member).Caption))
            mismatch = Name((form.*member).Name);
    }
    for (const auto member : CheckBoxes) {
        QPushButton* toggle = Control<QPushButton>(window, (form.*member).Name);
        if (toggle->text() != QString::fromStdString((form.*member).Caption)
            || toggle->isChecked() != ((form.*member).Value == 1))
            mismatch = Name((form.*member).Name);
    }
    for (const auto member : CommandButtons) {
        if (Control<QPushButton>(window, (form.*member).Name)->text() != QString::fromStdString((form.*member).Caption))
            mismatch = Name((form.*member).Name);
    }
    return mismatch.isEmpty();
}

QMessageBox* OpenReport(Form1Window& window)
{
    return window.findChild<QMessageBox*>();
}

} // namespace

class TestWindowUse : public QObject {
    Q_OBJECT

private slots:
    void typicalUse();
    void everyWayOfPressingAToggleReachesTheModel_data();
    void everyWayOfPressingAToggleReachesTheModel();
    void rejectedComparisonReleasesTheToggles();
    void resetEmptiesFieldsAndDiameters();
    void enterAndEscapePressNoButton();
    void showingTheModelLeavesTheCursorAlone();
    void overflowIsReportedAndTheWindowGoesOn();
    void longTextIsKeptWhole_data();
    void longTextIsKeptWhole();
};

void TestWindowUse::typicalUse()
{
    auto window = ShownWindow();
    QVERIFY(window);

    TypeTypicalRows(*window);
    QCOMPARE(window->model().Text7.Text, std::string("195"));

    Press(*window, "Command1");
    QCOMPARE(Shown(*window, "Label4"), QString(" 64.75"));
    QCOMPARE(Shown(*window, "Label19"), QString(" 63.45"));

    Press(*window, "Check1");
    Press(*window, "Check4");
    QCOMPARE(Control<QPushButton>(*window, "Check1")->text(), QString("+"));
    QCOMPARE(Control<QPushButton>(*window, "Check4")->text(), QString("+"));
    Press(*window, "Command3");
    QCOMPARE(Shown(*window, "Label11"), QString(" 98"));
    QCOMPARE(Shown(*window, "Label10"), QString(" 102"));
    QCOMPARE(Shown(*window, "Label6"), QString(" 0.65"));

    Press(*window, "Command7");
    QCOMPARE(Shown(*window, "Label4"), QString(" 25.49"));
    QCOMPARE(Shown(*window, "Label19"), QString(" 24.98"));
    QCOMPARE(Shown(*window, "Label11"), QString(" 98"));
    QCOMPARE(Shown(*window, "Label10"), QString(" 102"));
    QCOMPARE(Shown(*window, "Label6"), QString(" 0.25"));
    for (const auto member : UnitLabels)
        QCOMPARE(Shown(*window, (window->model().*member).Name), QString("in"));
    QPushButton* unitButton = Control<QPushButton>(*window, "Command7");
    QCOMPARE(unitButton->text(), QString("set metric"));
    // The caption is the button's accessible name, so it follows the switch.
    QCOMPARE(QAccessible::queryAccessibleInterface(unitButton)->text(QAccessible::Name), QString("set metric"));
    QCOMPARE(QAccessible::queryAccessibleInterface(Control<QLabel>(*window, "Label4"))->text(QAccessible::Name),
        QString(" 25.49"));

    QString mismatch;
    QVERIFY2(ShowsModel(*window, mismatch), qPrintable(mismatch));
    QCOMPARE(window->windowTitle().size(), qsizetype(91));
}

void TestWindowUse::everyWayOfPressingAToggleReachesTheModel_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("mouse click") << 0;
    QTest::newRow("space key") << 1;
    QTest::newRow("click() from code") << 2;
    QTest::newRow("setChecked() from code") << 3;
}

void TestWindowUse::everyWayOfPressingAToggleReachesTheModel()
{
    QFETCH(int, way);
    auto window = ShownWindow();
    QVERIFY(window);
    QPushButton* toggle = Control<QPushButton>(*window, "Check2");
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
    QCOMPARE(window->model().Check1.Value, std::int16_t(0));

    press(false);
    QCOMPARE(window->model().Check2.Value, std::int16_t(0));
    QCOMPARE(toggle->text(), QString("-"));
    QVERIFY(!toggle->isChecked());
}

// The comparison releases toggles from code; the widgets must follow.
void TestWindowUse::rejectedComparisonReleasesTheToggles()
{
    auto window = ShownWindow();
    QVERIFY(window);
    for (const char* name : {"Check1", "Check2", "Check6"})
        Press(*window, name);
    QVERIFY(Control<QPushButton>(*window, "Check6")->isChecked());

    Press(*window, "Command3");
    for (const auto member : CheckBoxes) {
        QPushButton* toggle = Control<QPushButton>(*window, (window->model().*member).Name);
        QVERIFY2(!toggle->isChecked(), qPrintable(toggle->objectName()));
        QCOMPARE(toggle->text(), QString("-"));
    }
    QCOMPARE(Shown(*window, "Label11"), QString("--"));
    QCOMPARE(Shown(*window, "Label10"), QString("--"));
    QCOMPARE(Shown(*window, "Label6"), QString("--"));
}

void TestWindowUse::resetEmptiesFieldsAndDiameters()
{
    auto window = ShownWindow();
    QVERIFY(window);
    Type(*window, "Text4", "1000");
    Type(*window, "Text5", "16");
    Press(*window, "Command1");
    QVERIFY(!Shown(*window, "Label8").isEmpty());
    Press(*window, "Check2");

    Press(*window, "Command5");
    QCOMPARE(Control<QLineEdit>(*window, "Text4")->text(), QString());
    QCOMPARE(Control<QLineEdit>(*window, "Text5")->text(), QString());
    QCOMPARE(Shown(*window, "Label8"), QString());
    QVERIFY(Control<QPushButton>(*window, "Check2")->isChecked());
    QString mismatch;
    QVERIFY2(ShowsModel(*window, mismatch), qPrintable(mismatch));
}

// No button is the default or the cancel button of the window.
void TestWindowUse::enterAndEscapePressNoButton()
{
    auto window = ShownWindow();
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    Type(*window, "Text6", "26");
    QLineEdit* field = Control<QLineEdit>(*window, "Text6");
    QTRY_COMPARE(QApplication::focusWidget(), field);

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(field, key);
    QCOMPARE(Shown(*window, "Label13"), QString());
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
        QVERIFY2(!button->autoDefault(), qPrintable(button->objectName()));
    }

    Press(*window, "Command1");
    QCOMPARE(Shown(*window, "Label13"), QString(" 66.04"));
}

void TestWindowUse::showingTheModelLeavesTheCursorAlone()
{
    auto window = ShownWindow();
    QVERIFY(window);
    Type(*window, "Text1", "205");
    QLineEdit* field = Control<QLineEdit>(*window, "Text1");
    field->setCursorPosition(1);
    field->setFocus();

    Control<QPushButton>(*window, "Command1")->click();
    QCOMPARE(field->cursorPosition(), 1);
    QCOMPARE(field->text(), QString("205"));
}

void TestWindowUse::overflowIsReportedAndTheWindowGoesOn()
{
    auto window = ShownWindow();
    QVERIFY(window);
    // Rows are computed top to bottom: row 1 is done before row 5 overflows,
    // row 6 is never reached.
    Type(*window, "Text1", "205");
    Type(*window, "Text2", "65");
    Type(*window, "Text3", "15");
    Type(*window, "Text6", "200");
    Type(*window, "Text12", "26");

    // A nested event loop would not return here while the report is open.
    Press(*window, "Command1");
    QMessageBox* report = OpenReport(*window);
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
    QCOMPARE(Shown(*window, "Label4"), QString(" 64.75"));
    QCOMPARE(Shown(*window, "Label13"), QString());
    QCOMPARE(Shown(*window, "Label26"), QString());
    QString mismatch;
    QVERIFY2(ShowsModel(*window, mismatch), qPrintable(mismatch));

    QTest::mouseClick(report->button(QMessageBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(OpenReport(*window) == nullptr);

    QLineEdit* row5 = Control<QLineEdit>(*window, "Text6");
    row5->clear();
    Type(*window, "Text6", "20");
    Press(*window, "Command1");
    QVERIFY(OpenReport(*window) == nullptr);
    QCOMPARE(Shown(*window, "Label13"), QString(" 50.8"));
    QCOMPARE(Shown(*window, "Label26"), QString(" 66.04"));
}

void TestWindowUse::longTextIsKeptWhole_data()
{
    QTest::addColumn<bool>("paste");
    QTest::newRow("pasted") << true;
    QTest::newRow("set from code") << false;
}

void TestWindowUse::longTextIsKeptWhole()
{
    QFETCH(bool, paste);
    auto window = ShownWindow();
    QVERIFY(window);
    QLineEdit* field = Control<QLineEdit>(*window, "Text10");
    // Digits first, so the text still reads as a number.
    QString text = QString("1000") + QString(100000 - 4, 'x');

    if (paste) {
        QApplication::clipboard()->setText(text);
        QCOMPARE(QApplication::clipboard()->text().size(), text.size());
        field->setFocus();
        field->paste();
    } else {
        field->setText(text);
    }
    QCOMPARE(field->text().size(), qsizetype(100000));
    QCOMPARE(field->text(), text);
    QCOMPARE(window->model().Text10.Text.size(), std::size_t(100000));
    QCOMPARE(window->model().Text10.Text, text.toStdString());

    Type(*window, "Text11", "16");
    Press(*window, "Command1");
    QCOMPARE(Shown(*window, "Label23"), QString(" 91.44"));
}

QTEST_MAIN(TestWindowUse)
#include "test_window_use.moc"
