// The one text of each kind of figure: lots, rates, amounts, dates and dates with their time.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

#include "shell/figure_text.h"

namespace {

// NaN and infinity are the non-finite inputs; every formatter tested in this file turns them into
// an empty string.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// Rounding is half away from zero on the decimal as written, so 0.25 gives "0.3", 1.05 gives "1.1"
// and -1.05 gives "-1.1". A negative value that rounds to zero, such as -0.04 or -0.0, shows no
// sign.
TEST(FigureText, LotsHaveOneDecimalRoundedAsTheyRead) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {1.0, "1.0"},     {2.5, "2.5"},       {-3.0, "-3.0"}, {0.0, "0.0"},    {-0.0, "0.0"},
        {-0.04, "0.0"},   {0.25, "0.3"},      {1.05, "1.1"},  {-1.05, "-1.1"}, {12.25, "12.3"},
        {99.96, "100.0"}, {1e6, "1000000.0"}, {kNaN, ""},     {-kInf, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qv::lotsText(c.value).toStdString(), c.shown) << c.value;
}

// A negative decimals count keeps the shortest form: 1.25 stays "1.25" and 1e-5 becomes "1E-05".
// Zero decimals still keeps the point, as in "1234.".
TEST(FigureText, RatesKeepTheContractsDecimals) {
    const struct {
        double value;
        int decimals;
        const char* shown;
    } cases[] = {
        {1.2345, 4, "1.2345"},   {1.2, 4, "1.2000"},      {150.125, 2, "150.13"}, {1.005, 2, "1.01"},
        {-1.23456, 3, "-1.235"}, {-0.00001, 4, "0.0000"}, {1234.0, 0, "1234."},   {0.0, 5, "0.00000"},
        {1.25, -1, "1.25"},      {1e-5, -1, "1E-05"},     {kNaN, 4, ""},          {kInf, -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qv::rateText(c.value, c.decimals).toStdString(), c.shown) << c.value << " " << c.decimals;
}

TEST(FigureText, AmountsHaveThousandsSeparatorsTwoDecimalsAndALeadingMinus) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {-1234.5, "-1,234.50"},
        {0.0, "0.00"},
        {-0.004, "0.00"},  // rounds to zero: no sign left to show
        {100.0, "100.00"},
        {999.995, "1,000.00"},
        {-999.995, "-1,000.00"},
        {1234567.891, "1,234,567.89"},
        {-12345678.0, "-12,345,678.00"},
        {1e20, "100,000,000,000,000,000,000.00"},
        {-1.7976931348623157e308, nullptr},  // the widest double: grouped in full, nothing cut
        {kNaN, ""},
        {kInf, ""},
    };
    // A null shown value marks the widest double, whose text is too long to list, so only its
    // length and both ends are checked.
    for (const auto& c : cases) {
        const std::string shown = qv::amountText(c.value).toStdString();
        if (c.shown) {
            EXPECT_EQ(shown, c.shown) << c.value;
            continue;
        }
        // 309 integer digits in 103 groups of three, a minus, ".00".
        EXPECT_EQ(shown.size(), 1 + 309 + 102 + 3);
        EXPECT_EQ(shown.substr(0, 13), "-179,769,313,");
        EXPECT_EQ(shown.substr(shown.size() - 11), ",858,368.00");
    }
}

// The value counts days from 30/Dec/1899, and its fraction is the time of day: 45000.5 is noon on
// 15/Mar/2023. For negative values the fraction still counts forward from midnight, so -1.25 is
// 06:00 on 29/Dec/1899. Zero and values outside the supported range give an empty text.
TEST(FigureText, DatesAsDayMonthYearWithEnglishMonths) {
    const struct {
        double ole;
        const char* date;
        const char* dateTime;
    } cases[] = {
        {45000.5, "15/Mar/2023", "15/Mar/2023 12:00:00"},
        {46369.0 + 86399.6 / 86400, "13/Dec/2026",
         "14/Dec/2026 00:00:00"},  // the time rounds, the day does not
        {-1.25, "29/Dec/1899", "29/Dec/1899 06:00:00"},
        {0.0, "", ""},  // no date
        {-700000.0, "", ""},
        {2958466.0, "", ""},
        {kNaN, "", ""},
    };
    // 86399.6 seconds into 13/Dec rounds up to a whole day in the date-with-time text, but the
    // date alone is truncated.
    for (const auto& c : cases) {
        EXPECT_EQ(qv::dateText(c.ole).toStdString(), c.date) << c.ole;
        EXPECT_EQ(qv::dateTimeText(c.ole).toStdString(), c.dateTime) << c.ole;
    }
}

TEST(FigureText, QtDatesReadLikeOleDatesWhateverTheSystemLanguage) {
    // The old default is kept so the closing line can restore it for later tests.
    const QLocale before;
    // A German default would show German month names if the formatters followed the default
    // locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime when(QDate(2026, 12, 13), QTime(9, 5, 7));
    EXPECT_EQ(qv::dateText(when.date()), QStringLiteral("13/Dec/2026"));
    EXPECT_EQ(qv::dateTimeText(when), QStringLiteral("13/Dec/2026 09:05:07"));
    // 9:05:07 is 32707 seconds into the day, so the QDateTime and OLE overloads must agree.
    EXPECT_EQ(qv::dateTimeText(when), qv::dateTimeText(46369.0 + (9 * 3600 + 5 * 60 + 7) / 86400.0));
    EXPECT_EQ(qv::dateText(QDate(2026, 5, 1)), qv::dateText(46143.0));
    EXPECT_EQ(qv::dateText(QDate()), QString());
    // Year 10000 is beyond the supported range and gives an empty text, as with the OLE values.
    EXPECT_EQ(qv::dateTimeText(QDateTime(QDate(10000, 1, 1), QTime(0, 0))), QString());
    // The date picker's format, applied through figureLocale, pads the day to two digits and uses
    // the English month.
    EXPECT_EQ(qv::figureLocale().toString(QDate(2026, 10, 3), qv::datePickerFormat()),
              QStringLiteral("03/Oct/2026"));
    QLocale::setDefault(before);
}
