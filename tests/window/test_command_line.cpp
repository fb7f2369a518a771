// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line, run as a user runs it: the real executable with
// an empty environment, so no display and no platform plugin chosen for it.
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Run {
    bool ended = false; // ended by itself and not by a signal
    int exitCode = -1;
    QString out;
    QString err;
};

// The program with nothing in its environment but the given NAME=value words.
QStringList command(const QStringList& arguments, const QStringList& environment)
{
    return QStringList {"-i"} + environment + QStringList {QStringLiteral(TYRECALC_PROGRAM)} + arguments;
}

QProcess* start(QObject* parent, const QStringList& arguments, const QStringList& environment = {})
{
    auto* process = new QProcess(parent);
    process->start(QStringLiteral("/usr/bin/env"), command(arguments, environment));
    return process;
}

Run runToEnd(const QStringList& arguments, const QStringList& environment = {})
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/env"), command(arguments, environment));
    Run run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    run.ended = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = run.ended ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void qtOptionsReachQt();
    void noDisplayIsOneLineAndStatus1_data();
    void noDisplayIsOneLineAndStatus1();
    void passesOverAMissingPlatformQuietly();
    void sameInEveryLocale_data();
    void sameInEveryLocale();
};

void TestCommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Matched against the whole of standard output; standard error must be
    // empty for exit code 0 and one line otherwise.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString version = QRegularExpression::escape(QStringLiteral("tyrecalc " TYRECALC_PROJECT_VERSION "\n"));
    const QString usage = QStringLiteral("Usage: \\S*tyrecalc \\[options\\]\n(.|\n)*--version(.|\n)*");
    QTest::newRow("--help") << QStringList {"--help"} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList {"-h"} << 0 << usage << QString();
    QTest::newRow("--help-all lists Qt's options")
        << QStringList {"--help-all"} << 0 << QString(usage + "-platform <value>(.|\n)*") << QString();
    QTest::newRow("--version") << QStringList {"--version"} << 0 << version << QString();
    QTest::newRow("-v") << QStringList {"-v"} << 0 << version << QString();
    QTest::newRow("--version after Qt's options")
        << QStringList {"-platform", "xcb", "-style=Fusion", "--version"} << 0 << version << QString();
    QTest::newRow("unknown long option") << QStringList {"--bogus"} << 2 << QString() << QString(".*'bogus'.*");
    QTest::newRow("unknown single-dash option") << QStringList {"-x"} << 2 << QString() << QString(".*'x'.*");
    QTest::newRow("unknown option after --help")
        << QStringList {"--help", "--bogus"} << 2 << QString() << QString(".*'bogus'.*");
    QTest::newRow("an argument") << QStringList {"sizes.txt"} << 2 << QString() << QString(".*'sizes.txt'.*");
    QTest::newRow("Qt's option without its value")
        << QStringList {"-platform"} << 2 << QString() << QString(".*'-platform'.*");
}

void TestCommandLine::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Run run = runToEnd(arguments);
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(
        QRegularExpression(QRegularExpression::anchoredPattern(out)).match(run.out).hasMatch(), qPrintable(run.out));
    if (exitCode == 0) {
        QCOMPARE(run.err, QString());
    } else {
        QVERIFY2(run.err.endsWith('\n') && run.err.count('\n') == 1, qPrintable(run.err));
        QVERIFY2(run.err.startsWith("tyrecalc: "), qPrintable(run.err));
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(err + "\n")).match(run.err).hasMatch(),
            qPrintable(run.err));
    }
}

// Qt's options get to Qt: the platform it is told, and a style it has to
// refuse in its own words once the window is being built.
void TestCommandLine::qtOptionsReachQt()
{
    const Run unknownPlatform = runToEnd({"-platform", "nosuchplatform"});
    QVERIFY(!unknownPlatform.ended || unknownPlatform.exitCode != 0);
    QVERIFY2(unknownPlatform.err.contains("\"nosuchplatform\""), qPrintable(unknownPlatform.err));

    QProcess* running = start(this, {"-platform", "offscreen", "-style", "nosuchstyle", "-reverse"});
    QString err;
    connect(running, &QProcess::readyReadStandardError, this,
        [&] { err += QString::fromLocal8Bit(running->readAllStandardError()); });
    QTRY_VERIFY_WITH_TIMEOUT(err.contains("invalid style override 'nosuchstyle'"), 10000);
    QCOMPARE(running->state(), QProcess::Running);
    running->kill();
    QVERIFY(running->waitForFinished());
}

void TestCommandLine::noDisplayIsOneLineAndStatus1_data()
{
    QTest::addColumn<QStringList>("environment");
    // What Qt said before our line: nothing, or its reason for that display.
    QTest::addColumn<QString>("before");
    QTest::newRow("nothing set") << QStringList() << QString();
    QTest::newRow("in the C locale") << QStringList {"LC_ALL=C"} << QString();
    QTest::newRow("a display that does not open")
        << QStringList {"DISPLAY=:4095"} << QStringLiteral("(.|\n)*could not connect to display :4095(.|\n)*");
}

// Not Qt's abort (status 134, "reinstalling the application may fix this"),
// but what is wrong and how to get the window.
void TestCommandLine::noDisplayIsOneLineAndStatus1()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, before);
    const Run run = runToEnd({}, environment);
    QVERIFY2(run.ended, qPrintable(run.err));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    const QString line = QStringLiteral(
        "tyrecalc: no display could be opened; set DISPLAY or WAYLAND_DISPLAY to a running one, or start it with "
        "`make run`, which serves the window over VNC where there is no display\n");
    QVERIFY2(run.err.endsWith(line), qPrintable(run.err));
    const QString rest = run.err.chopped(line.size());
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(before)).match(rest).hasMatch(), qPrintable(rest));
    QVERIFY2(!run.err.contains("einstall"), qPrintable(run.err));
}

// A Wayland session without Qt's Wayland plugin: Qt tries "wayland" first,
// finds no plugin and opens on the next platform of its list. Once a window
// is open, the plugin it passed over is no news.
void TestCommandLine::passesOverAMissingPlatformQuietly()
{
    QProcess* running = start(this, {}, {"QT_QPA_PLATFORM=nosuchplatform;offscreen", "XDG_RUNTIME_DIR=/nonexistent"});
    QVERIFY(running->waitForStarted());
    QTest::qWait(1500);
    QCOMPARE(running->state(), QProcess::Running);
    running->kill();
    QVERIFY(running->waitForFinished());
    const QString err = QString::fromLocal8Bit(running->readAllStandardError());
    QVERIFY2(err.isEmpty(), qPrintable(err));
}

void TestCommandLine::sameInEveryLocale_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::newRow("C") << QStringList {"LC_ALL=C"};
    QTest::newRow("POSIX") << QStringList {"LANG=POSIX"};
    QTest::newRow("C.UTF-8") << QStringList {"LC_ALL=C.UTF-8"};
    QTest::newRow("en_US.UTF-8") << QStringList {"LANG=en_US.UTF-8"};
    QTest::newRow("de_DE.UTF-8") << QStringList {"LC_ALL=de_DE.UTF-8"};
    QTest::newRow("de_DE, Latin-1") << QStringList {"LC_ALL=de_DE"};
    QTest::newRow("C characters, German numbers") << QStringList {"LC_CTYPE=C", "LC_NUMERIC=de_DE.UTF-8"};
    QTest::newRow("a locale that is not installed") << QStringList {"LC_ALL=xx_XX.UTF-8"};
}

// Whatever the locale, the help and the version read as in C.UTF-8, and the
// window starts without a word about the locale. (The results in each locale
// are the accessibility session's, run once per locale.)
void TestCommandLine::sameInEveryLocale()
{
    QFETCH(QStringList, environment);
    for (const QStringList& arguments : {QStringList {"--help"}, QStringList {"--version"}}) {
        const Run reference = runToEnd(arguments, {"LC_ALL=C.UTF-8"});
        const Run run = runToEnd(arguments, environment);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, reference.out);
    }

    QProcess* running
        = start(this, {"-platform", "offscreen"}, environment + QStringList {"XDG_RUNTIME_DIR=/nonexistent"});
    QVERIFY(running->waitForStarted());
    // Qt speaks of the locale, if at all, while the application is made.
    QTest::qWait(1500);
    QCOMPARE(running->state(), QProcess::Running);
    running->kill();
    QVERIFY(running->waitForFinished());
    const QString err = QString::fromLocal8Bit(running->readAllStandardError());
    QVERIFY2(!err.contains("locale", Qt::CaseInsensitive) && !err.contains("UTF-8"), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
