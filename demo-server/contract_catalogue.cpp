/*
 * Parses the demo data text into a catalogue of contract terms and of parameters kept in their
 * order. The text has `[params]` lines of name=value and `[contracts]` lines of 17 fields
 * separated by '|'. `parse` builds a scratch catalogue and assigns it to this only when everything
 * passed, so a failed load keeps the previous contents. Lookups by code are linear scans. The
 * order-distance and day-end helpers read the stored parameters on every call.
 */
#include "demo-server/contract_catalogue.h"

#include <QFile>
#include <QTime>
#include <cmath>

namespace qv::demo {

namespace {

constexpr int kContractFields = 17;
// `parse` checks this cap before adding a contract, so exactly 200 contracts are accepted and the
// 201st fails.
constexpr int kMaxContracts = 200;

// `defaults()` parses this text. Each contract line has the 17 fields `parseContract` reads by
// position, with field 9 left empty on every line except the last.
const char* const kDefaultFile = R"([params]
RollingPriceOutTime=8
DayEndTime=04:00
LimitOrderSettingByContract=T
LeastLimitOrderRatePipsDiff=30
[contracts]
EURUSD|1|100000|EUR|EUR|USD|1|4|1||1|20|2000|1.0850|3|1.5|1000
GBPUSD|1|100000|GBP|GBP|USD|1|4|2||1|25|2500|1.2700|4|2|1500
AUDUSD|1|100000|AUD|AUD|USD|1|4|3||1|20|2000|0.6600|3|1.2|800
USDJPY|1|12500000|JPY|JPY|USD|2|2|4||2|25|2500|151.20|3|2|1200
USDCHF|1|125000|CHF|CHF|USD|2|4|5||2|25|2500|0.9050|4|1.5|1200
XAUUSD|1|100|XAU|XAU|USD|1|2|6||1|100|10000|2350.00|50|40|2500
EURJPY|1|100000|EURJPY|EUR|JPY|1|2|7|USDJPY|2|30|3000|164.10|4|2.5|1500
)";

// The ok flag alone is not enough: the value must also be finite.
bool toDouble(const QString& s, double* out) {
    bool ok = false;
    *out = s.trimmed().toDouble(&ok);
    return ok && std::isfinite(*out);
}

bool toInt(const QString& s, int* out) {
    bool ok = false;
    *out = s.trimmed().toInt(&ok);
    return ok;
}

// Fields by position: 0 code, 1 trading code, 2 contract size, 3 back-office code, 4 and 5 the two
// currencies, 6 notation code, 7 decimal places, 8 shortcut key, 9 and 10 conversion contract and
// quote method (may be empty), 11 and 12 least and largest order pips, 13 starting mid, 14 spread,
// 15 volatility, 16 margin per lot. On failure c is left partly filled and why holds the reason.
bool parseContract(const QStringList& f, ContractTerms* c, QString* why) {
    if (f.size() != kContractFields) {
        *why = QString("expected %1 fields, found %2").arg(kContractFields).arg(f.size());
        return false;
    }
    c->code = f[0].trimmed();
    c->tradingCcy = f[1].trimmed();
    c->boContractCode = f[3].trimmed();
    c->ccy1 = f[4].trimmed();
    c->ccy2 = f[5].trimmed();
    c->notationCode = f[6].trimmed();
    c->fplConversionContract = f[9].trimmed();
    c->fplConversionQuoteMethod = f[10].trimmed();
    int dp = 0, key = 0, minPips = 0, maxPips = 0;
    // The && chain stops at the first bad number, leaving later outputs unset, but false is
    // returned then anyway.
    const bool numbers = toDouble(f[2], &c->contractSize) && toInt(f[7], &dp) && toInt(f[8], &key) &&
                         toInt(f[11], &minPips) && toInt(f[12], &maxPips) && toDouble(f[13], &c->startMid) &&
                         toDouble(f[14], &c->spreadPips) && toDouble(f[15], &c->volatilityPips) &&
                         toDouble(f[16], &c->marginPerLot);
    if (!numbers) {
        *why = "a numeric field is not a number";
        return false;
    }
    c->decimalPlace = dp;
    c->shortCutKey = key;
    c->minOrderPips = minPips;
    c->maxOrderPips = maxPips;
    if (c->code.isEmpty() || c->code.size() > 10 || c->ccy1.isEmpty() || c->ccy2.isEmpty()) {
        *why = "contract code (1 to 10 characters) and both currencies are required";
        return false;
    }
    if (c->tradingCcy.size() != 1 || c->notationCode.size() != 1) {
        *why = "trading and notation codes are one character each";
        return false;
    }
    // Pip counts must fit a signed 16-bit value. Decimal places run 0 to 8. Size and starting mid
    // must be positive, while spread, volatility and margin may be zero.
    if (dp < 0 || dp > 8 || c->contractSize <= 0 || c->startMid <= 0 || c->spreadPips < 0 ||
        c->volatilityPips < 0 || c->marginPerLot < 0 || minPips < 0 || minPips > 32767 || maxPips < 0 ||
        maxPips > 32767) {
        *why = "a value is out of range";
        return false;
    }
    return true;
}

}  // namespace

ContractCatalogue ContractCatalogue::defaults() {
    ContractCatalogue c;
    QString error;
    // The result is discarded; since parse assigns only on success, a failed parse would return an
    // empty catalogue.
    c.parse(QString::fromLatin1(kDefaultFile), &error);
    return c;
}

bool ContractCatalogue::loadFile(const QString& path, QString* error) {
    QFile file(path);
    // Text mode turns CRLF into LF, so the split on '\n' in parse sees whole lines.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QString("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    // The limit is 1 << 20 = 1,048,576 bytes, checked after opening so an unopenable path reports
    // that first.
    if (file.size() > 1 << 20) {
        *error = QString("%1 is larger than 1 MB").arg(path);
        return false;
    }
    return parse(QString::fromUtf8(file.readAll()), error);
}

bool ContractCatalogue::parse(const QString& text, QString* error) {
    ContractCatalogue parsed;
    QString section;
    int lineNo = 0;
    for (const QString& raw : text.split('\n')) {
        ++lineNo;
        // Everything from the first '#' is dropped, so "EURUSD|...|1000 # major" keeps its 17
        // fields and a line that is only a comment is skipped.
        const QString line = raw.section('#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            // Section names are trimmed and lower-cased: "[ Params ]" becomes "params". Data lines
            // before any section fail below.
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        if (section == "params") {
            // eq <= 0 rejects both a missing '=' (-1) and an empty name ("=5" gives 0). A repeated
            // name overwrites the earlier value through setParameter.
            const int eq = line.indexOf('=');
            if (eq <= 0) {
                *error = QString("line %1: expected name=value").arg(lineNo);
                return false;
            }
            parsed.setParameter(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        } else if (section == "contracts") {
            ContractTerms c;
            QString why;
            if (!parseContract(line.split('|'), &c, &why)) {
                *error = QString("line %1: %2").arg(lineNo).arg(why);
                return false;
            }
            if (parsed.find(c.code)) {
                *error = QString("line %1: contract %2 listed twice").arg(lineNo).arg(c.code);
                return false;
            }
            if (parsed.m_contracts.size() >= kMaxContracts) {
                *error = QString("more than %1 contracts").arg(kMaxContracts);
                return false;
            }
            parsed.m_contracts.push_back(c);
        } else {
            *error = QString("line %1: outside [params] or [contracts]").arg(lineNo);
            return false;
        }
    }
    // Text with parameters only, or with nothing, is rejected.
    if (parsed.m_contracts.empty()) {
        *error = "no contracts";
        return false;
    }
    // Parameters the file leaves out keep their sensible defaults.
    const std::pair<const char*, const char*> fallback[] = {{"RollingPriceOutTime", "8"},
                                                            {"DayEndTime", "04:00"},
                                                            {"LimitOrderSettingByContract", "T"},
                                                            {"LeastLimitOrderRatePipsDiff", "30"}};
    // Defaults are added only for names the file did not set, after the file's own parameters, so
    // the sending order keeps the file's order first.
    for (const auto& [name, value] : fallback)
        if (parsed.parameter(name).isNull())
            parsed.setParameter(name, value);
    *this = std::move(parsed);
    return true;
}

// The pointer is into m_contracts and lasts until the vector changes, for example by a later
// successful parse.
const ContractTerms* ContractCatalogue::find(const QString& code) const {
    const int i = indexOf(code);
    return i < 0 ? nullptr : &m_contracts[static_cast<size_t>(i)];
}

int ContractCatalogue::indexOf(const QString& code) const {
    // Trimming the key lets " EURUSD " match the stored code.
    const QString key = code.trimmed();
    for (size_t i = 0; i < m_contracts.size(); ++i)
        if (m_contracts[i].code == key)
            return static_cast<int>(i);
    return -1;
}

// `setParameter` keeps names unique, so the first match is the only one. An unknown name gives
// fallback, null by default, which parse uses to spot missing parameters.
QString ContractCatalogue::parameter(const QString& name, const QString& fallback) const {
    for (const auto& [n, v] : m_params)
        if (n == name)
            return v;
    return fallback;
}

void ContractCatalogue::setParameter(const QString& name, const QString& value) {
    // An existing name is updated in place and keeps its position; only new names are appended.
    for (auto& [n, v] : m_params) {
        if (n == name) {
            v = value;
            return;
        }
    }
    m_params.emplace_back(name, value);
}

double ContractCatalogue::minOrderDistance(const ContractTerms& c) const {
    double pips = 0;
    // With the setting "F" the file-wide LeastLimitOrderRatePipsDiff applies, otherwise the
    // contract's own minimum. A non-numeric or non-positive count becomes 30 pips. For EURUSD in
    // the defaults (setting "T", 20 pips) the result is 20 * pip().
    if (parameter("LimitOrderSettingByContract") == "F") {
        bool ok = false;
        const double v = parameter("LeastLimitOrderRatePipsDiff").toDouble(&ok);
        if (ok)
            pips = v;
    } else {
        pips = c.minOrderPips;
    }
    if (pips <= 0)
        pips = 30;
    return pips * c.pip();
}

double ContractCatalogue::maxOrderDistance(const ContractTerms& c) const {
    // A largest-pips value of 0 gives 0, meaning no upper bound.
    return c.maxOrderPips > 0 ? c.maxOrderPips * c.pip() : 0.0;
}

std::pair<int, int> ContractCatalogue::dayEnd() const {
    // The parameter must parse as hh:mm; an invalid time such as "25:00" falls back to 4:00.
    const QTime t = QTime::fromString(parameter("DayEndTime", "04:00").trimmed(), "hh:mm");
    if (!t.isValid())
        return {4, 0};
    return {t.hour(), t.minute()};
}

}  // namespace qv::demo
