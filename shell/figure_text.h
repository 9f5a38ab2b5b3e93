// The one text of each kind of figure a window shows: lots, a contract's rate, an amount, a date and
// a date with its time. The lists, the enquiry pages, the journal and the detail windows all write
// their figures through these, so a figure of one kind reads the same in every window and whichever
// path (a load, a live message, a price refresh) wrote it.
#pragma once

#include <QLocale>
#include <QString>

class QDate;
class QDateTime;

namespace qv {

// "0.0": one decimal, a leading minus for negatives, rounded half away from zero on the figure's
// shortest decimal form (0.25 shows 0.3); a value that rounds to zero shows "0.0" without a sign.
// Deals and orders carry at most one decimal place of lots, so nothing is lost. Empty for a NaN or
// an infinity.
QString lotsText(double value);

// "##0." and `decimals` zeros, rounded as lots are (at least one integer digit, no separators; 0
// decimals leave a trailing point). A negative `decimals`, a contract whose format is unknown,
// gives the number in its shortest form. Empty for a NaN or an infinity.
QString rateText(double value, int decimals);

// "#,##0.00": thousands separators, two decimals, a leading minus; a figure that rounds to zero
// shows "0.00" without a sign, and so in the grids' colours as neither a profit nor a loss. Empty
// for a NaN or an infinity.
QString amountText(double value);

// An OLE automation date (days since 1899-12-30, the time of day as the fraction) as "DD/MMM/YYYY"
// and as "DD/MMM/YYYY HH:MM:SS" (English month abbreviations, 24-hour time rounded to the second).
// 0 is no date (an order good till cancelled has no expiry) and gives the empty text, as does a
// date outside the years 100 to 9999 or one that is not a number.
QString dateText(double oleDate);
QString dateTimeText(double oleDate);
// The same forms for a date or time the terminal keeps as Qt values (a journal entry).
QString dateText(const QDate& date);
QString dateTimeText(const QDateTime& when);

// What a date picker shows, "DD/MMM/YYYY", and the locale that gives its English month names
// whatever the system's language.
QString datePickerFormat();
QLocale figureLocale();

}  // namespace qv
