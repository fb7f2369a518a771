// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line, run as a user runs it: the real executable with
// an empty environment, so no display and no platform plugin chosen for it.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    bool ended = false; // ended by itself and not by a signal
    int exitCode = -1;
    QString out;
    QString err;
};

QProcess* start(QObject* parent, const QStringList& arguments)
{
    auto* process = new QProcess(parent);
    process->start(QStringLiteral("/usr/bin/env"), QStringList {"-i", QStringLiteral(TYRECALC_PROGRAM)} + arguments);
    return process;
}

// Runs the program with nothing in its environment but the variables given
// as NAME=value.
Run runToEnd(const QStringList& arguments, const QStringList& environment = {})
{
    QProcess process;
    process.start(
        QStringLiteral("/usr/bin/env"), QStringList {"-i"} + environment + QStringList {TYRECALC_PROGRAM} + arguments);
    Run run;
    if (!process.waitForFinished(10000)) {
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
    void refusesWhatQtLeaves_data();
    void refusesWhatQtLeaves();
    void qtOptionsReachQt();
};

void TestCommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Matched against the whole of standard output; standard error must be empty.
    QTest::addColumn<QString>("out");

    const QString version = QRegularExpression::escape(QStringLiteral("tyrecalc " TYRECALC_PROJECT_VERSION "\n"));
    // The help names both options, says where Qt's are documented, and offers
    // no --help-all, which would have to copy Qt's list.
    const QString usage = QStringLiteral("(?=(.|\n)*-h, --help)(?=(.|\n)*-v, --version)(?=(.|\n)*doc\\.qt\\.io)"
                                         "(?!(.|\n)*help-all)Usage: \\S*tyrecalc \\[options\\]\n(.|\n)*");
    const auto add = [](const char* name, const QStringList& arguments, const QString& out) {
        QTest::newRow(name) << arguments << out;
    };
    add("--help", {"--help"}, usage);
    add("-h", {"-h"}, usage);
    add("-help, as Qt's single-dash words", {"-help"}, usage);
    add("--help before an unknown option", {"--help", "--bogus"}, usage);
    add("--version", {"--version"}, version);
    add("-v", {"-v"}, version);
    add("--version after Qt's options", {"-platform", "xcb", "-style=Fusion", "--version"}, version);
}

void TestCommandLine::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);

    const Run run = runToEnd(arguments);
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(
        QRegularExpression(QRegularExpression::anchoredPattern(out)).match(run.out).hasMatch(), qPrintable(run.out));
    QCOMPARE(run.err, QString());
}

void TestCommandLine::refusesWhatQtLeaves_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The one line on standard error, as a pattern.
    QTest::addColumn<QString>("err");

    const auto add = [](const char* name, const QStringList& arguments, const QString& err) {
        QTest::newRow(name) << arguments << err;
    };
    add("unknown long option", {"--bogus"}, "unknown option '--bogus'.*");
    add("unknown single-dash option", {"-x"}, "unknown option '-x'.*");
    add("unknown option among Qt's", {"-reverse", "--bogus", "-style", "Fusion"}, "unknown option '--bogus'.*");
    add("--help-all, which is Qt's list", {"--help-all"}, "unknown option '--help-all'.*");
    add("an argument", {"sizes.txt"}, "takes no arguments, got 'sizes.txt'.*");
    add("a Qt option's value is not an argument", {"-qwindowtitle", "sizes", "sizes.txt"},
        "takes no arguments, got 'sizes.txt'.*");
}

// What Qt does not take is refused before any window is shown. Only Qt knows
// which options are its own, and it needs a platform to say, so these runs get
// the offscreen one.
void TestCommandLine::refusesWhatQtLeaves()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const Run run = runToEnd(QStringList {"-platform", "offscreen"} + arguments, {"XDG_RUNTIME_DIR=" + runtime.path()});
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(
        QRegularExpression(QRegularExpression::anchoredPattern("tyrecalc: " + err + "\n")).match(run.err).hasMatch(),
        qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1);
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

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
