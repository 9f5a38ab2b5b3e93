#include "shell/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace qv {

namespace {

// More decimals than a double holds would only print noise; callers asking for fewer than none or
// more than 15 get the nearest of those bounds.
constexpr int kMaxDecimals = 15;

int clampDecimals(int decimals) {
    return std::clamp(decimals, 0, kMaxDecimals);
}

// Rounds the decimal digits "intPart.fraction" half away from zero at the given number of decimals.
// Working on the shortest decimal form of the double (not its binary value) makes 1.005 round to
// 1.01, as a person reading 1.005 expects.
std::string roundDecimalText(std::string intPart, std::string fraction, int decimals) {
    const size_t keep = static_cast<size_t>(decimals);
    const bool roundUp = fraction.size() > keep && fraction[keep] >= '5';
    fraction.resize(keep, '0');
    std::string digits = intPart + fraction;
    if (roundUp) {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    return digits.substr(0, digits.size() - keep) + '.' + digits.substr(digits.size() - keep);
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

struct PlainDecimal {
    bool negative = false;
    QString intDigits;  // without leading zeros
    bool zero = true;
};

// A plain decimal number: optional sign, digits with at most one point, at least one digit. No
// exponent, no thousands separators, no currency signs. Read as digits, not through a double, so
// the checks below are exact for any length and do not depend on the locale's decimal point.
std::optional<PlainDecimal> parsePlainDecimal(const QString& text) {
    PlainDecimal number;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        number.negative = text[i++] == QLatin1Char('-');
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (!isAsciiDigit(c))
            return std::nullopt;
        digit = true;
        if (c != QLatin1Char('0'))
            number.zero = false;
        if (!point && (c != QLatin1Char('0') || !number.intDigits.isEmpty()))
            number.intDigits += c;
    }
    if (!digit)
        return std::nullopt;
    return number;
}

}  // namespace

QString rateFormat(int decimals) {
    return QStringLiteral("##0.") + QString(clampDecimals(decimals), QLatin1Char('0'));
}

namespace Global {

QString NumberFormat(ErrorReporter& errors, double value, int decimals) {
    QString result;
    errors.guard(ErrorScope::globalFunction(), [&] {
        if (!std::isfinite(value))
            throw TerminalFault("NumberFormat: the value is not a finite number");
        // The largest double written out in full, with its sign, fits with room to spare.
        char buffer[512];
        const auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
        if (ec != std::errc())
            throw TerminalFault("NumberFormat: the value cannot be written out");
        const std::string plain(buffer, end);
        const size_t point = plain.find('.');
        const std::string intPart = point == std::string::npos ? plain : plain.substr(0, point);
        const std::string fraction = point == std::string::npos ? std::string() : plain.substr(point + 1);
        const std::string digits = roundDecimalText(intPart, fraction, clampDecimals(decimals));
        // No "-0.00": a value that rounds to zero has no sign left to show.
        const bool zero = digits.find_first_not_of("0.") == std::string::npos;
        result = QString::fromLatin1((value < 0 && !zero ? "-" : "") + digits);
    });
    return result;
}

bool CheckTxtInput(ErrorReporter& errors, const QString& text) {
    bool valid = false;
    errors.guard(ErrorScope::globalFunction(), [&] {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed == QLatin1String("0"))
            return;
        if (text.endsWith(QLatin1Char('.')))
            return;
        const auto number = parsePlainDecimal(trimmed);
        if (!number || number->zero)
            return;
        // Below 10000: any negative number, or a positive one with at most four integer digits.
        valid = number->negative || number->intDigits.size() <= 4;
    });
    return valid;
}

QString G_CalExpressDP_All(ErrorReporter& errors, const QString& code, const DecimalPlacesLookup& decimals) {
    QString format;
    errors.guard(ErrorScope::global(), [&] {
        const std::optional<int> places = decimals(code);
        format = rateFormat(places ? *places : 4);
    });
    return format;
}

QString G_BytesToText(ByteSpan body, size_t offset, size_t count, const CodePage& codePage) {
    const ByteSpan block = FieldReader(body).span(offset, count);
    const auto nul = std::find(block.begin(), block.end(), uint8_t{0});
    const auto length = static_cast<qsizetype>(nul - block.begin());
    return codePage.decode(QByteArray(reinterpret_cast<const char*>(block.data()), length));
}

}  // namespace Global

}  // namespace qv
