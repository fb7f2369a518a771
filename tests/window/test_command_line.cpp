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

QProcess* start(QObject* parent, const QStringList& arguments)
{
    auto* process = new QProcess(parent);
    process->start(QStringLiteral("/usr/bin/env"), QStringList {"-i", QStringLiteral(TYRECALC_PROGRAM)} + arguments);
    return process;
}

Run runToEnd(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/env"), QStringList {"-i", QStringLiteral(TYRECALC_PROGRAM)} + arguments);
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

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
