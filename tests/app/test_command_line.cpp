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

// A run that has not ended within the wait is killed and counts as not ended.
Run runToEnd(const QStringList& arguments, const QStringList& environment = {}, int waitMs = 10000)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/env"), command(arguments, environment));
    Run run;
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished();
    }
    run.ended = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = run.ended ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// A start of the window, ended by us once Qt has had the time to open it:
// whether it was still up then, and what it printed until then.
struct Start {
    bool stayedUp = false;
    QString err;
};

Start startAndEnd(const QStringList& arguments, const QStringList& environment)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/env"), command(arguments, environment));
    Start started;
    if (!process.waitForStarted())
        return started;
    QTest::qWait(1500);
    started.stayedUp = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished();
    started.err = QString::fromLocal8Bit(process.readAllStandardError());
    return started;
}

// A refusal as the user sees it: status 2, nothing on standard output, and
// one line on standard error, "tyrecalc: " and then the pattern ERR.
void checkRefusedInOneLine(const Run& run, const QString& err)
{
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(
        QRegularExpression(QRegularExpression::anchoredPattern("tyrecalc: " + err + "\n")).match(run.err).hasMatch(),
        qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1);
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
    void noDisplayIsOneLineAndStatus1_data();
    void noDisplayIsOneLineAndStatus1();
    void passesOverAMissingPlatformQuietly();
    void unshowableSettingsAreRefused_data();
    void unshowableSettingsAreRefused();
    void sameInEveryLocale_data();
    void sameInEveryLocale();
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
    checkRefusedInOneLine(run, err);
}

// Qt's options get to Qt: the platform it is told, and a style it has to
// refuse in its own words once the window is being built.
void TestCommandLine::qtOptionsReachQt()
{
    const Run unknownPlatform = runToEnd({"-platform", "nosuchplatform"});
    QVERIFY(unknownPlatform.ended);
    QCOMPARE(unknownPlatform.exitCode, 2);
    QVERIFY2(unknownPlatform.err.startsWith("tyrecalc: no platform named 'nosuchplatform' (-platform)"),
        qPrintable(unknownPlatform.err));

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
    const auto add = [](const char* name, const QStringList& environment, const QString& before) {
        QTest::newRow(name) << environment << before;
    };
    add("nothing set", {}, {});
    add("in the C locale", {"LC_ALL=C"}, {});
    add("a display that does not open", {"DISPLAY=:4095"}, "(.|\n)*could not connect to display :4095(.|\n)*");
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
        "tyrecalc: no display could be opened; set DISPLAY or WAYLAND_DISPLAY to a running one, or run `make run` in "
        "tyrecalc's source folder, which serves it as a web page where there is no display\n");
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
    const Start started = startAndEnd({}, {"QT_QPA_PLATFORM=nosuchplatform;offscreen", "XDG_RUNTIME_DIR=/nonexistent"});
    QVERIFY2(started.stayedUp, qPrintable(started.err));
    QVERIFY2(started.err.isEmpty(), qPrintable(started.err));
}

void TestCommandLine::unshowableSettingsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    // The one line on standard error, as a pattern; none: the window stays up.
    QTest::addColumn<QString>("err");

    const auto add = [](const char* name, const QStringList& arguments, const QStringList& environment,
                         const QString& err) { QTest::newRow(name) << arguments << environment << err; };
    const QString noWindow = "leaves no window to show; .*";
    // The window is 543x556 of Qt's pixels (8145 x 8340 twips at 15 a pixel).
    const QString tooLarge = "makes the window %1 pixels, larger than Qt's limit of 32767 a side; .*";
    add("scale 0", {}, {"QT_SCALE_FACTOR=0"}, "QT_SCALE_FACTOR=0 " + noWindow);
    add("scale nan", {}, {"QT_SCALE_FACTOR=nan"}, "QT_SCALE_FACTOR=nan " + noWindow);
    add("scale inf", {}, {"QT_SCALE_FACTOR=inf"}, "QT_SCALE_FACTOR=inf " + noWindow);
    add("scale -1", {}, {"QT_SCALE_FACTOR=-1"}, "QT_SCALE_FACTOR=-1 " + noWindow);
    add("scale 0.0001", {}, {"QT_SCALE_FACTOR=0.0001"},
        "QT_SCALE_FACTOR=0.0001 makes the window 0x0 pixels, too small to show; .*");
    add("scale 1000", {}, {"QT_SCALE_FACTOR=1000"}, "QT_SCALE_FACTOR=1000 " + tooLarge.arg("543000x556000"));
    add("font DPI 100000", {}, {"QT_FONT_DPI=100000"}, "QT_FONT_DPI=100000 " + tooLarge.arg("\\d+x\\d+"));
    add("screen factor inf", {}, {"QT_SCREEN_SCALE_FACTORS=inf"}, "QT_SCREEN_SCALE_FACTORS=inf " + noWindow);
    add("screen factor 1000", {}, {"QT_SCREEN_SCALE_FACTORS=1000"},
        "QT_SCREEN_SCALE_FACTORS=1000 " + tooLarge.arg("543000x556000"));
    add("every setting that is set is named", {}, {"QT_SCALE_FACTOR=100", "QT_FONT_DPI=96"},
        "QT_SCALE_FACTOR=100, QT_FONT_DPI=96 " + tooLarge.arg("54300x55600"));

    const QString platforms = "; Qt has: .*offscreen.*";
    add("unknown -platform", {"-platform", "nonsense"}, {}, "no platform named 'nonsense' \\(-platform\\)" + platforms);
    add("unknown QT_QPA_PLATFORM", {}, {"QT_QPA_PLATFORM=nonsense"},
        "no platform named 'nonsense' \\(QT_QPA_PLATFORM\\)" + platforms);
    add("two unknown platforms", {}, {"QT_QPA_PLATFORM=nonsense;other"},
        "no platform named 'nonsense', 'other' \\(QT_QPA_PLATFORM\\)" + platforms);

    // What Qt reads well, or passes over itself, reaches it untouched.
    add("scale 1", {}, {"QT_SCALE_FACTOR=1"}, {});
    add("scale 0.5", {}, {"QT_SCALE_FACTOR=0.5"}, {});
    // 834 pixels high on a screen of 600 (offscreen) or 768 (the X server):
    // drawn all the same, and movable.
    add("scale 1.5, taller than the screen", {}, {"QT_SCALE_FACTOR=1.5"}, {});
    add("scale 10", {}, {"QT_SCALE_FACTOR=10"}, {});
    add("scale that is no number", {}, {"QT_SCALE_FACTOR=large"}, {});
    add("font DPI 96", {}, {"QT_FONT_DPI=96"}, {});
    add("font DPI below 0", {}, {"QT_FONT_DPI=-100"}, {});
    add("screen factors Qt drops", {}, {"QT_SCREEN_SCALE_FACTORS=nan;0;-2"}, {});
}

// Each ends within 5 s in one line and status 2, or keeps a window up: on
// an X server where the suite runs on one (DISPLAY set), offscreen otherwise.
void TestCommandLine::unshowableSettingsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, err);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QString display = qEnvironmentVariable("DISPLAY");
    QStringList where {"XDG_RUNTIME_DIR=" + runtime.path()};
    // On a real X server Qt opens the session bus, whose buffers libdbus
    // keeps to the end: a sanitizer build's leak check needs its
    // suppressions passed on, as the other X tests have them.
    for (const char* passed : {"XAUTHORITY", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (qEnvironmentVariableIsSet(passed))
            where << QString::fromLatin1(passed) + "=" + qEnvironmentVariable(passed);
    if (!display.isEmpty())
        where << "DISPLAY=" + display;
    else if (!arguments.contains("-platform") && !environment.join(' ').contains("QT_QPA_PLATFORM"))
        where << "QT_QPA_PLATFORM=offscreen";
    if (err.isEmpty()) {
        const Start started = startAndEnd(arguments, where + environment);
        QVERIFY2(started.stayedUp, qPrintable(started.err));
        QVERIFY2(!started.err.contains("tyrecalc:"), qPrintable(started.err));
        return;
    }
    const Run run = runToEnd(arguments, where + environment, 5000);
    QVERIFY2(run.ended, "still running after 5 s");
    checkRefusedInOneLine(run, err);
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

    // Qt speaks of the locale, if at all, while the application is made.
    const Start started
        = startAndEnd({"-platform", "offscreen"}, environment + QStringList {"XDG_RUNTIME_DIR=/nonexistent"});
    QVERIFY2(started.stayedUp, qPrintable(started.err));
    QVERIFY2(!started.err.contains("locale", Qt::CaseInsensitive) && !started.err.contains("UTF-8"),
        qPrintable(started.err));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
