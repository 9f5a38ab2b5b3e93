/*
 * Turns figures into the terminal's fixed texts. The double forms go through the RateText,
 * AmountText and DateTimeText writers and widen their Latin-1 output, while Qt dates and times use
 * an English (United States) locale, so month names never follow the system language.
 */
#include "shell/figure_text.h"

#include <QDateTime>
#include <cmath>

#include "shell/rate_text.h"

namespace qv {

namespace {

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString plainNumber(double value) {
    if (!std::isfinite(value))
        return {};
    // Fifteen significant digits, uppercased so that an exponent reads "E": 1e20 gives "1E+20",
    // and 0.1 + 0.2 gives "0.3".
    return QString::number(value, 'g', 15).toUpper();
}

bool inShownYears(const QDate& date) {
    return date.isValid() && date.year() >= 100 && date.year() <= 9999;
}

}  // namespace

QString lotsText(double value) {
    return rateText(value, 1);
}

QString rateText(double value, int decimals) {
    if (decimals < 0)
        return plainNumber(value);
    RateText text;
    text.format(value, decimals);
    return latin1(text.view());
}

QString amountText(double value) {
    AmountText text;
    text.format(value);
    return latin1(text.view());
}

QString dateTimeText(double oleDate) {
    if (oleDate == 0)
        return {};
    DateTimeText text;
    text.format(oleDate);
    return latin1(text.view());
}

QString dateText(double oleDate) {
    if (!std::isfinite(oleDate) || oleDate == 0)
        return {};
    // The day of an OLE date is its whole part, towards zero also before 1899.
    DateTimeText text;
    text.format(std::trunc(oleDate));
    // The first 11 characters are the date part, since "DD/MMM/YYYY" is 2 + 1 + 3 + 1 + 4
    // characters.
    return latin1(text.view().substr(0, 11));
}

QString dateText(const QDate& date) {
    // An invalid date, or one outside the years 100 to 9999, gives the empty text, as the OLE
    // forms do.
    return inShownYears(date) ? figureLocale().toString(date, datePickerFormat()) : QString();
}

QString dateTimeText(const QDateTime& when) {
    if (!when.isValid() || !inShownYears(when.date()))
        return {};
    return figureLocale().toString(when, datePickerFormat() + QStringLiteral(" HH:mm:ss"));
}

QString datePickerFormat() {
    return QStringLiteral("dd/MMM/yyyy");
}

QLocale figureLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

}  // namespace qv
