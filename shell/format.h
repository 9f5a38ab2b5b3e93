// Small shared helpers: rate formatting, the check of typed amounts, a contract's rate format and
// the decoding of a double-byte text block from a message body.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "protocol/field_codec.h"
#include "shell/code_page.h"
#include "shell/error_report.h"

namespace qv {

// Answers the decimal places of a contract by its code as given, or nothing when it is unknown.
// The market layer provides it from ContractDict.
using DecimalPlacesLookup = std::function<std::optional<int>(const QString& code)>;

// "##0." + one "0" per decimal place.
QString rateFormat(int decimals);

namespace Global {

QString NumberFormat(ErrorReporter& errors, double value, int decimals);
bool CheckTxtInput(ErrorReporter& errors, const QString& text);
QString G_CalExpressDP_All(ErrorReporter& errors, const QString& code, const DecimalPlacesLookup& decimals);
QString G_BytesToText(ByteSpan body, size_t offset, size_t count, const CodePage& codePage);

}  // namespace Global

}  // namespace qv
