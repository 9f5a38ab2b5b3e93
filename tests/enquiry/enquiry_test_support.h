// What the enquiry tests share: the pinned clock and recording reporter of the trading tests, the
// enquiry owner wired to a dispatcher as the terminal wires it, message bodies written out by hand
// at the offsets of the layout tables, and the texts a grid's model gives its view.
#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "enquiry/enquiry_messages.h"
#include "enquiry/enquiry_tables.h"
#include "protocol/dispatch.h"
#include "protocol/message_ids.h"
#include "shell/code_page.h"
#include "tests/trading/trading_test_support.h"

namespace qv::testing {

inline std::string_view sv(const char* s, size_t n) {
    return {s, n};
}

// The enquiry tables behind a dispatcher, decoding in a code page the test may switch.
struct EnquiryEnv : TradingEnv {
    EnquiryEnv() {
        registerEnquiryHandlers(dispatcher, enquiry, errors,
                                [this]() -> const CodePage& { return codePage; });
        // As the receive path reports a message it had to abandon.
        dispatcher.setFaultReporter([this](int16_t id, const std::string& detail) {
            errors.report(ErrorScope::global(), QStringLiteral("AnalyzeData"), QString::fromStdString(detail),
                          QStringLiteral("  Case ID =") + QString::number(id));
        });
    }

    void feed(int16_t id, const ByteImage& body) { dispatcher.AnalyzeData(0, id, body.span()); }
    void feed(int16_t id) { dispatcher.AnalyzeData(0, id, {}); }

    ClientEnquiryTables enquiry;
    MessageDispatcher dispatcher;
    CodePage codePage;
};

// 151: contract, reference, lots, rate.
inline ByteImage dayTradeBody(std::string_view contract, std::string_view ref, double lots, double rate) {
    ByteImage b(30);
    b.text(0, contract).text(7, ref).f64(14, lots).f64(22, rate);
    return b;
}

// 161: contract, lots, rate, revaluation rate, profit.
inline ByteImage liquidationBody(std::string_view contract, double lots, double rate, double reveal,
                                 double pl) {
    ByteImage b(39);
    b.text(0, contract).f64(7, lots).f64(15, rate).f64(23, reveal).f64(31, pl);
    return b;
}

// 171: contract, reference, lots, rate, revaluation rate, profit, YYYYMMDD date.
inline ByteImage outstandingBody(std::string_view contract, std::string_view ref, double lots, double rate,
                                 double reveal, double pl, std::string_view date) {
    ByteImage b(56);
    b.text(0, contract).text(7, ref).f64(14, lots).f64(22, rate).f64(30, reveal).f64(38, pl).text(46, date);
    return b;
}

// 191: entry date, reference, cheque, currency, amount, value date.
inline ByteImage depositBody(std::string_view dateInput, std::string_view boRef, std::string_view cheque,
                             std::string_view ccy, double amount, std::string_view valueDate) {
    ByteImage b(53);
    b.text(0, dateInput).text(10, boRef).text(20, cheque).text(30, ccy).f64(35, amount).text(43, valueDate);
    return b;
}

// 231: the currency, then the thirteen figures first + 0, first + 1, ... at their offsets.
inline ByteImage currencyBody(std::string_view ccy, double first) {
    ByteImage b(109);
    b.text(0, ccy);
    for (int k = 0; k < 13; ++k)
        b.f64(5 + 8 * static_cast<size_t>(k), first + k);
    return b;
}

// The texts a model shows in row `row`, one per column.
inline QStringList rowTexts(const QAbstractItemModel& model, int row) {
    QStringList texts;
    for (int col = 0; col < model.columnCount(); ++col)
        texts << model.index(row, col).data().toString();
    return texts;
}

inline QStringList headerTexts(const QAbstractItemModel& model) {
    QStringList texts;
    for (int col = 0; col < model.columnCount(); ++col)
        texts << model.headerData(col, Qt::Horizontal).toString();
    return texts;
}

// The rows of a list grid's model above its blank last row.
inline std::vector<QStringList> listRows(const QAbstractItemModel& model) {
    std::vector<QStringList> rows;
    for (int row = 0; row + 1 < model.rowCount(); ++row)
        rows.push_back(rowTexts(model, row));
    return rows;
}

}  // namespace qv::testing
