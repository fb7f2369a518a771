// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model_support.h"

#include "form/float_chars.h"
#include "form/number_rules.h"

#include <QTest>

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <string>
#include <vector>

namespace {

// The shortest text that names exactly this double (or single): equal texts
// mean equal bits, -0 included.
template <typename T> QByteArray exactText(T value)
{
    // The longest shortest form of a double, such as -1.7976931348623157e+308, has 24 characters,
    // so the buffer has room to spare.
    std::array<char, 64> buffer {};
    const auto [end, error] = float_chars::toChars(buffer.data(), buffer.data() + buffer.size(), value);
    // Built from a length, since the conversion writes no terminating NUL.
    return QByteArray(buffer.data(), qsizetype(end - buffer.data()));
}

struct ReadCase {
    const char* name;
    // A view with its own length, so that a text may contain a NUL byte; a plain C string would
    // end there.
    std::string_view text;
    const char* expected; // a decimal, converted to the nearest double
};

using namespace std::string_view_literals;

// The cases fix these rules: blanks, tabs and line feeds are skipped wherever they stand, the
// first character that cannot continue the number ends it, and a text without digits is 0. So "1 e
// - 2" is read as 1e-2, while "1\r5" stops at 1. Values too small become a zero that keeps its
// sign. Some literals are split because a hex escape swallows every hex digit after it: "\xA9"
// directly followed by 5 would be read as one escape.
const ReadCase ReadCases[] = {
    {"whole number", "205"sv, "205"},
    {"decimal", "15.5"sv, "15.5"},
    {"label text with its leading blank", " 64.75"sv, "64.75"},
    {"point first", " .65"sv, "0.65"},
    {"sign and point first", "-.5"sv, "-0.5"},
    {"blank inside the digits", "1 5"sv, "15"},
    {"comma ends the number", "15,5"sv, "15"},
    {"comma as thousands separator ends it too", "1,000"sv, "1"},
    {"letter ends the number", "7.50R16"sv, "7.5"},
    {"letter first", "R15"sv, "0"},
    {"empty", ""sv, "0"},
    {"only blanks", "    "sv, "0"},
    {"only blanks, tabs and line feeds", " \t\n\t "sv, "0"},
    {"sign alone", "-"sv, "0"},
    {"plus alone", "+"sv, "0"},
    {"point alone", "."sv, "0"},
    {"sign and point", "-."sv, "0"},
    {"sign, point and exponent", "+.e5"sv, "0"},
    {"plus sign", "+7"sv, "7"},
    {"blank after the sign", "- 3"sv, "-3"},
    {"tabs and line feeds inside", "1\t2\n.\n5"sv, "12.5"},
    {"carriage return is not skipped", "1\r5"sv, "1"},
    {"second point ends the number", "1.2.3"sv, "1.2"},
    {"point last", "5."sv, "5"},
    {"exponent", "1.5e3"sv, "1500"},
    {"capital exponent, negative", "2E-2"sv, "0.02"},
    {"exponent with plus", "1e+2"sv, "100"},
    {"blanks inside the exponent", "1 e - 2"sv, "0.01"},
    {"exponent letter without digits", "5e"sv, "5"},
    {"exponent sign without digits", "5e+"sv, "5"},
    {"exponent followed by a letter", "5Ex"sv, "5"},
    {"other exponent letter", "5d2"sv, "5"},
    {"hexadecimal prefix", "0x1A"sv, "0"},
    {"infinity spelled out", "inf"sv, "0"},
    {"nan spelled out", "nan"sv, "0"},
    {"negative zero", "-0"sv, "-0"},
    {"zero mantissa, huge exponent", "0e999"sv, "0"},
    {"zero mantissa, long negative exponent", "0.000e-99999999999999999999"sv, "0"},
    {"negative zero mantissa, huge exponent", "-0e999"sv, "-0"},
    {"exponent with many digits", "1e0000000000000000000002"sv, "100"},
    {"exponent compensating leading zeros", "0.00001e5"sv, "1"},
    {"largest double", "1.7976931348623157e308"sv, "1.7976931348623157e308"},
    {"subnormal", "1e-310"sv, "1e-310"},
    {"smallest subnormal", "4.9406564584124654e-324"sv, "4.9406564584124654e-324"},
    {"rounds up to the smallest subnormal", "2.5e-324"sv, "4.9406564584124654e-324"},
    {"rounds down to zero", "2.4e-324"sv, "0"},
    {"too small for a double", "1e-400"sv, "0"},
    {"too small, negative", "-1e-400"sv, "-0"},
    {"far too small", "1e-99999999999999999999"sv, "0"},
    {"UTF-8 letter ends the number",
        "12\xC3\xA9"
        "5"sv,
        "12"},
    {"no-break space is not a blank",
        "1\xC2\xA0"
        "5"sv,
        "1"},
    {"no-break space first",
        "\xC2\xA0"
        "5"sv,
        "0"},
    {"Arabic-Indic digit is no digit", "\xD9\xA3"sv, "0"},
    {"fullwidth digit is no digit", "\xEF\xBC\x95"sv, "0"},
    {"Unicode minus in the exponent",
        "1e\xE2\x88\x92"
        "5"sv,
        "1"},
    {"stray high byte",
        "12\x80"
        "3"sv,
        "12"},
    {"byte 0xFF first",
        "\xFF"
        "7"sv,
        "0"},
    {"NUL ends the number",
        "4\0"
        "2"sv,
        "4"},
};

// The value decides, not the size of the exponent: "0.1e310" is 1e309 and too large, whereas
// "0e999" among the ReadCases is plain 0. Leading zeros of an exponent do not count, so the fifth
// text means 1e400.
const std::string_view OverflowCases[] = {
    "1e309"sv,
    "1.8e308"sv,
    "-1e400"sv,
    "0.1e310"sv,
    "1e0000000000000000000400"sv,
    "1e99999999999999999999999"sv,
    "-9 e 99999"sv,
};

struct TextCase {
    const char* name;
    const char* value; // a decimal, converted to the nearest single or taken as a 16-bit integer
    // Selects which overload of NumberText is called: the one for a 16-bit integer or the one for
    // a single.
    bool integer;
    // A number without a minus sign starts with a blank in the place of the sign. That includes
    // negative zero, which is written " 0".
    const char* text;
};

// The extremes come from the 16-bit range: 327.67 is 32767 hundredths and 1638.35 is 32767
// twentieths.
const TextCase TextCases[] = {
    {"diameter", "64.75", false, " 64.75"},
    {"largest diameter", "327.67", false, " 327.67"},
    {"lift", "2.75", false, " 2.75"},
    {"whole single", "7", false, " 7"},
    {"negative diameter", "-78.74", false, "-78.74"},
    {"smallest diameter", "-327.68", false, "-327.68"},
    {"below one", "0.65", false, " 0.65"},
    {"one hundredth", "0.01", false, " 0.01"},
    {"trailing zero dropped", "100.8", false, " 100.8"},
    {"single zero", "0", false, " 0"},
    {"negative zero single", "-0", false, " 0"},
    {"largest lift", "1638.35", false, " 1638.35"},
    {"seven significant digits", "1234567", false, " 1234567"},
    {"integer", "102", true, " 102"},
    {"negative integer", "-100", true, "-100"},
    {"integer zero", "0", true, " 0"},
    {"largest integer", "32767", true, " 32767"},
    {"smallest integer", "-32768", true, "-32768"},
};

std::string numberTextOf(const TextCase& c)
{
    // The cast picks the overload. It loses nothing, as the integer cases stay within -32768 to
    // 32767.
    if (c.integer)
        return NumberText(static_cast<std::int16_t>(std::stoi(c.value)));
    return NumberText(nearestTo<float>(c.value));
}

// The regional settings of a country that writes a decimal comma, for as long
// as it lives; the classic ones are back afterwards.
class CommaLocale {
public:
    CommaLocale()
    {
        // Locale names differ between systems, so several are tried until one is installed and
        // really has a decimal comma.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
            // The C library and the C++ library each have a global locale. Both are switched, so
            // that neither printf-like functions nor streams would keep the point.
            if (std::setlocale(LC_ALL, name) != nullptr) {
                try {
                    std::locale::global(std::locale(name));
                } catch (const std::runtime_error&) {
                    // std::locale throws for a name it does not know. The C locale may be switched
                    // by then; the next round or the destructor replaces it.
                    continue;
                }
                // The locale's own data decides, not its name.
                m_active = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
                if (m_active)
                    return;
            }
        }
    }
    // Goes back to the classic locale, the ground laid by initTestCase(), and not to whatever was
    // set before. As a destructor it also runs when a failed check or a skip leaves the test
    // early.
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
    bool active() const { return m_active; }

private:
    // Stays false when no name worked; the test then skips itself instead of passing under the
    // classic locale.
    bool m_active = false;
};

// The decimal digits of factor x 5^power, exact: with the exponent -power
// they name factor x 2^-power, a value whose decimal needs every digit.
QByteArray timesPowerOfFive(std::uint64_t factor, int power)
{
    // Ordinary integers are far too small for this: 5^1075 has more than 700 digits. As an
    // example, factor 3 and power 2 go from 3 to 15 to 75, and "75e-2" is 0.75, which is 3 x 2^-2.
    std::vector<int> digits; // least significant first
    for (; factor != 0; factor /= 10)
        digits.push_back(int(factor % 10));
    for (int i = 0; i < power; ++i) {
        int carry = 0;
        for (int& d : digits) {
            // At most 9 * 5 + 4 = 49, so the carry never exceeds 4 and each round adds at most one
            // digit at the top.
            const int product = d * 5 + carry;
            d = product % 10;
            carry = product / 10;
        }
        for (; carry != 0; carry /= 10)
            digits.push_back(carry % 10);
    }
    QByteArray text;
    // The digits were kept with the least significant first and are written in reverse.
    for (auto d = digits.rbegin(); d != digits.rend(); ++d)
        text += char('0' + *d);
    return text;
}

// Texts of megabytes: the digits that matter are read exactly, the rest
// cost no more than a glance.
void addLongTexts()
{
    const qsizetype mega = 2'000'000;
    const QByteArray zeros(mega, '0');
    const QByteArray count = QByteArray::number(mega);
    const auto add = [](const char* name, const QByteArray& text, const QByteArray& expected) {
        QTest::newRow(name) << text << expected;
    };
    // The 1 stands at place 2,000,001 after the point and the exponent moves it back by just as
    // many, so the result is 1. A reader that gave up on the digits or on the exponent alone would
    // return 0 or overflow.
    add("leading zeros after the point, matching exponent", "0." + zeros + "1e" + QByteArray::number(mega + 1),
        exactText(1.0));
    // The same the other way round: a mantissa far beyond the double range is brought back to 1 by
    // its exponent.
    add("trailing zeros before the point, matching exponent", "1" + zeros + "e-" + count, exactText(1.0));
    add("megabytes of leading zeros", zeros + "42", exactText(42.0));
    add("megabytes of blanks first", QByteArray(mega, ' ') + "5", exactText(5.0));
    add("megabytes of blanks inside", "5" + QByteArray(mega, ' ') + "7", exactText(57.0));
    // The exponent is 2 behind two million zeros, so its length says nothing about its size.
    add("megabytes of exponent digits", "1e" + zeros + "2", exactText(100.0));
    add("megabytes of negative exponent digits", "1e-" + QByteArray(mega, '9'), exactText(0.0));
    // 2^53 + 1 lies halfway between two doubles: ties go to even unless a
    // non-zero digit follows, however far away.
    add("halfway, only zeros after", "9007199254740993." + zeros, exactText(9007199254740992.0));
    add("halfway, a non-zero digit megabytes later", "9007199254740993." + zeros + "1", exactText(9007199254740994.0));
    // Halfway points whose decimals run to hundreds of digits: the last
    // one decides, so none may be lost before the conversion.
    const QByteArray subnormalHalfway = timesPowerOfFive(3, 1075); // 1.5 x 2^-1074
    // 3 x 5^1075 with the exponent -1075 is 3 x 2^-1075, halfway between one and two times the
    // smallest subnormal. The tie goes to the even multiple, which is two.
    add("exactly halfway between the smallest subnormals, to even", subnormalHalfway + "e-1075",
        exactText(2 * std::numeric_limits<double>::denorm_min()));
    // An odd number times a power of five ends in 5. Turning that 5 into 4 and adding a 9 gives a
    // value just below the halfway point, which must round down. The additional digit is why the
    // exponent is one lower.
    add("just below halfway between the smallest subnormals",
        timesPowerOfFive(3, 1075).replace(subnormalHalfway.size() - 1, 1, "4") + "9e-1076",
        exactText(std::numeric_limits<double>::denorm_min()));
    // (2^53 + 1) x 2^-53 lies midway between 1 and the next double, 1 + 2^-52. The exact tie goes
    // to 1, and one more digit behind it tips the result upwards.
    const QByteArray oneHalfway = timesPowerOfFive((std::uint64_t(1) << 53) + 1, 53); // 1 + 2^-53
    add("exactly halfway above one, to even", oneHalfway + "e-53", exactText(1.0));
    add("a digit past halfway above one", oneHalfway + "1e-54", exactText(std::nextafter(1.0, 2.0)));
    QByteArray mixed;
    while (mixed.size() < mega)
        mixed += "3141592653589793238462643383279502884197";
    // A point after 17 digits keeps the value within the double range, however many digits follow.
    mixed.insert(17, '.');
    double nearest = 0;
    // The text has only digits and one point, with no blanks to skip, so the library's conversion
    // of the same bytes can serve as the reference.
    float_chars::fromChars(mixed.constData(), mixed.constData() + mixed.size(), nearest);
    add("megabytes of varied digits", mixed, exactText(nearest));
}

// Here the number of digits alone makes the value too large: a 1 with two million zeros overflows
// without any exponent, unlike the similar text in addLongTexts() that an exponent brings back.
void addLongTextsBeyondTheDoubleRange()
{
    QTest::newRow("megabytes of integer digits") << "1" + QByteArray(2'000'000, '0');
    QTest::newRow("megabytes of nines") << QByteArray(2'000'000, '9');
    QTest::newRow("megabytes of exponent nines") << "1e" + QByteArray(2'000'000, '9');
}

} // namespace

// The tests follow a number on its way through the rules: ReadNumber turns a text into a double,
// RoundHundredths or RoundToInteger rounds it, and NumberText writes the label text that is read
// again later. Results are compared through exactText(), because QCOMPARE treats nearly equal
// floating-point values as equal and == does not tell -0 from 0.
class TestNumberRules : public QObject {
    Q_OBJECT
private slots:
    void init() { Modulo1::CurrentUnit.clear(); }

    // Qt Test calls this once, before the first test function and after the application object
    // exists. Setting the locale earlier would be undone by that object.
    void initTestCase()
    {
        // QCoreApplication takes the locale from the environment; the rules
        // are tested on fixed ground, and once more under a comma locale.
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }

    void readNumber_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        for (const ReadCase& c : ReadCases) {
            // The length is passed along, so the case with a NUL inside reaches ReadNumber whole.
            const QByteArray text(c.text.data(), qsizetype(c.text.size()));
            // The expected value is stored as exact text as well, so that a result of -0 where 0
            // is expected fails.
            QTest::newRow(c.name) << text << exactText(nearestTo<double>(c.expected));
        }
        addLongTexts();
    }
    void readNumber()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(exactText(ReadNumber(std::string_view(text.constData(), std::size_t(text.size())))), expected);
    }

    void readNumberBeyondTheDoubleRange_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The text doubles as the row name. It goes through std::string because a string view does
        // not promise a terminating NUL.
        for (const std::string_view text : OverflowCases)
            QTest::newRow(std::string(text).c_str()) << QByteArray(text.data(), qsizetype(text.size()));
        addLongTextsBeyondTheDoubleRange();
    }
    void readNumberBeyondTheDoubleRange()
    {
        QFETCH(QByteArray, text);
        VERIFY_OVERFLOW(ReadNumber(std::string_view(text.constData(), std::size_t(text.size()))));
    }

    // A field's text has no length limit: eight megabytes of digits read as
    // the nearest double, as a short text does. (That the reading takes time in
    // proportion to the length is bench_core's to show.)
    void readNumberReadsALongText()
    {
        QByteArray text(8'000'000, '7');
        // The text becomes 7777.777 and so on. Without the point, eight million digits would be an
        // overflow and not a long number.
        text[4] = '.';
        const double value = ReadNumber(std::string_view(text.constData(), std::size_t(text.size())));
        double nearest = 0;
        float_chars::fromChars(text.constData(), text.constData() + text.size(), nearest);
        QCOMPARE(exactText(value), exactText(nearest));
    }

    // The window reports the error by number and message; any handler of a
    // standard run-time error sees the message too.
    void overflowIsError6()
    {
        try {
            // 40000 is above 32767, the largest 16-bit integer, so the call must throw and the
            // line after it must not be reached.
            RoundToInteger(40000.0);
            QFAIL("no error");
        } catch (const std::runtime_error& error) {
            // Caught as the standard base class, which shows that a handler knowing nothing of
            // RuntimeError receives the message. The cast then finds the number in the same
            // object.
            QCOMPARE(std::string(error.what()), std::string("Overflow"));
            const auto* runtimeError = dynamic_cast<const RuntimeError*>(&error);
            QVERIFY(runtimeError != nullptr);
            QCOMPARE(runtimeError->number(), 6);
        }
    }

    void roundToInteger_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("expected");
        // Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. Rounding halves
        // away from zero would fail on the first row, and cutting off the fraction on the second.
        QTest::newRow("half down to even") << 12.5 << 12;
        QTest::newRow("half up to even") << 13.5 << 14;
        QTest::newRow("half of zero") << 0.5 << 0;
        QTest::newRow("negative half to zero") << -0.5 << 0;
        QTest::newRow("negative half to even") << -2.5 << -2;
        QTest::newRow("negative half away to even") << -1.5 << -2;
        // These two are the doubles next to 2.5. They show that only an exact half is treated as a
        // tie.
        QTest::newRow("just above a half") << 2.5000000000000004 << 3;
        QTest::newRow("just below a half") << 2.4999999999999996 << 2;
        // The accepted range is not symmetric. -32768.5 rounds to the even -32768, which still
        // fits, whereas 32767.5 would round to 32768 and is refused.
        QTest::newRow("lowest end, halfway") << -32768.5 << -32768;
        QTest::newRow("lowest integer") << -32768.0 << -32768;
        QTest::newRow("highest integer") << 32767.0 << 32767;
        QTest::newRow("just below the highest refused") << std::nextafter(32767.5, 0.0) << 32767;
        QTest::newRow("halfway below the top") << 32766.5 << 32766;
        QTest::newRow("halfway above the bottom") << -32767.5 << -32768;
        QTest::newRow("negative zero") << -0.0 << 0;
    }
    void roundToInteger()
    {
        QFETCH(double, x);
        QFETCH(int, expected);
        QCOMPARE(int(RoundToInteger(x)), expected);
    }

    void roundToIntegerRefuses_data()
    {
        QTest::addColumn<double>("x");
        // A range check on the unrounded value against 32768 would let this one through, as it is
        // the rounding that carries it out of range.
        QTest::newRow("halfway above the top") << 32767.5;
        QTest::newRow("just below the lowest accepted") << std::nextafter(-32768.5, -1e9);
        QTest::newRow("one above the top") << 32768.0;
        QTest::newRow("one below the bottom") << -32769.0;
        QTest::newRow("huge") << 1e300;
        QTest::newRow("largest double") << std::numeric_limits<double>::max();
        // NaN compares false with every bound, so a check that only asks whether x is too small or
        // too large would miss it.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    }
    void roundToIntegerRefuses()
    {
        QFETCH(double, x);
        VERIFY_OVERFLOW(RoundToInteger(x));
    }

    void roundHundredths_data()
    {
        QTest::addColumn<QByteArray>("x");
        QTest::addColumn<QByteArray>("shown"); // empty: Overflow
        QTest::addColumn<QByteArray>("text");
        // All three values travel as text. The test converts them itself, x to a double and the
        // shown value to a single.
        const auto add = [](const char* name, const char* x, const char* shown, const char* text) {
            QTest::newRow(name) << QByteArray(x) << QByteArray(shown) << QByteArray(text);
        };
        add("64.75", "64.75", "64.75", " 64.75");
        // The tie is decided on the hundredfold: 25.495 becomes 2549.5 and goes to the even 2550,
        // shown as 25.5.
        add("25.495 halfway to even", "25.495", "25.5", " 25.5");
        // The nearest double lies slightly below 2.675, but multiplying by 100 gives exactly
        // 267.5, which goes to 268. Rounding the decimal value of the double directly would give
        // 2.67.
        add("2.675 halfway after the hundredfold", "2.675", "2.68", " 2.68");
        add("0.125 halfway to even", "0.125", "0.12", " 0.12");
        add("0.135 halfway to even", "0.135", "0.14", " 0.14");
        // Here the product stays just below 100.5, so it rounds to 100 and the result is 1.
        add("1.005 just below halfway", "1.005", "1", " 1");
        add("0.004 to zero", "0.004", "0", " 0");
        add("-78.74", "-78.74", "-78.74", "-78.74");
        add("327.67 the top", "327.67", "327.67", " 327.67");
        // The hundredfold must fit a 16-bit integer. 32767.5 rounds to 32768 and overflows, while
        // -32768.5 in the next row rounds to -32768 and is kept.
        add("327.675 overflows", "327.675", "", "");
        add("-327.685 the bottom, halfway", "-327.685", "-327.68", "-327.68");
        add("-327.69 overflows", "-327.69", "", "");
    }
    void roundHundredths()
    {
        QFETCH(QByteArray, x);
        QFETCH(QByteArray, shown);
        QFETCH(QByteArray, text);
        const double value = nearestTo<double>(x.toStdString());
        // An overflow leaves no value to write, so this branch ends the test before NumberText.
        if (shown.isEmpty()) {
            VERIFY_OVERFLOW(RoundHundredths(value));
            return;
        }
        const float rounded = RoundHundredths(value);
        // The result must be the single nearest to the decimal, bit for bit. A neighbouring single
        // could be written with more digits than the two decimals.
        QCOMPARE(exactText(rounded), exactText(nearestTo<float>(shown.toStdString())));
        QCOMPARE(QByteArray::fromStdString(NumberText(rounded)), text);
    }

    void numberText_data()
    {
        // The column holds only the position in TextCases; the case itself is fetched by the test.
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < std::size(TextCases); ++i)
            QTest::newRow(TextCases[i].name) << int(i);
    }
    void numberText()
    {
        QFETCH(int, index);
        const TextCase& c = TextCases[index];
        QCOMPARE(numberTextOf(c), std::string(c.text));
    }

    // The label text is the only store of a diameter, so every value that can
    // be shown must come back from its text as exactly the shown hundredths.
    void everyHundredthsTextReadsBack()
    {
        // Covers all 65,536 values that RoundHundredths can produce. The counter is a long,
        // because a 16-bit one could not pass 32767 to end the loop.
        for (long n = -32768; n <= 32767; ++n) {
            const std::string decimal = hundredthsText(n);
            // Both are needed, as they differ in value: the single nearest to 0.65 is about
            // 0.64999998. Rounding must give the single, while reading its text must give the
            // double nearest to the decimal, not the widened single.
            const double exact = nearestTo<double>(decimal);
            const float single = nearestTo<float>(decimal);
            if (exactText(RoundHundredths(exact)) != exactText(single))
                QFAIL(qPrintable(QStringLiteral("RoundHundredths of %1").arg(n)));
            const std::string text = NumberText(single);
            if (text != decimal)
                QFAIL(qPrintable(QStringLiteral("%1 hundredths written as \"%2\"").arg(n).arg(text.c_str())));
            if (exactText(ReadNumber(text)) != exactText(exact))
                QFAIL(qPrintable(QStringLiteral("\"%1\" reads back wrong").arg(text.c_str())));
        }
    }

    void everyLiftTextReadsBack()
    {
        for (long t = 0; t <= 32767; ++t) {
            // A twentieth is five hundredths: t = 55 stands for 275 hundredths and the text "
            // 2.75". The last t gives 1638.35.
            const std::string decimal = hundredthsText(5 * t); // t twentieths
            // A 16-bit integer and 20 are both exact as singles, so the division rounds just once
            // and gives the single nearest to the true quotient.
            const float lift = static_cast<float>(static_cast<std::int16_t>(t)) / 20.0f;
            if (exactText(lift) != exactText(nearestTo<float>(decimal)))
                QFAIL(qPrintable(QStringLiteral("lift %1 not the single nearest").arg(t)));
            const std::string text = NumberText(lift);
            if (text != decimal)
                QFAIL(qPrintable(QStringLiteral("lift %1 written as \"%2\"").arg(t).arg(text.c_str())));
            if (exactText(ReadNumber(text)) != exactText(nearestTo<double>(decimal)))
                QFAIL(qPrintable(QStringLiteral("\"%1\" reads back wrong").arg(text.c_str())));
        }
    }

    // The user's regional settings change nothing: "." stays the decimal
    // point, in reading and in writing.
    void regionalSettingsChangeNothing()
    {
        // Must live until the end of the test, since its destructor brings the point back. The
        // skip below is what happens where no such locale is installed.
        const CommaLocale comma;
        if (!comma.active())
            QSKIP("no locale with a decimal comma is installed (scripts/packages.txt lists locales-all)");
        QCOMPARE(std::strcmp(std::localeconv()->decimal_point, ","), 0);

        // The tables are walked again in one function and not as data rows, so that a single
        // CommaLocale covers all of these conversions.
        for (const ReadCase& c : ReadCases)
            QVERIFY2(exactText(ReadNumber(c.text)) == exactText(nearestTo<double>(c.expected)), c.name);
        for (const std::string_view text : OverflowCases)
            VERIFY_OVERFLOW(ReadNumber(text));
        for (const TextCase& c : TextCases)
            QCOMPARE(numberTextOf(c), std::string(c.text));
        // The same range as in everyHundredthsTextReadsBack(), here as one chain of rounding,
        // writing and reading.
        for (long n = -32768; n <= 32767; ++n) {
            const std::string decimal = hundredthsText(n);
            const std::string text = NumberText(RoundHundredths(nearestTo<double>(decimal)));
            if (text != decimal || exactText(ReadNumber(text)) != exactText(nearestTo<double>(decimal)))
                QFAIL(qPrintable(QStringLiteral("%1 hundredths under a comma locale").arg(n)));
        }
        // The comma still ends the number. Read by the rules of the active locale, this text would
        // be 15.5.
        QCOMPARE(exactText(ReadNumber("15,5")), exactText(15.0));
    }
};

// Needs no display, since the rules work on numbers and texts alone.
QTEST_GUILESS_MAIN(TestNumberRules)
#include "test_number_rules.moc"
