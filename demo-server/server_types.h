// The demo dealing server's own records: contracts, prices, orders, trades, open positions, cash
// movements and accounts as the house keeps them. The book, the price engine and the message
// encoders all work on these plain values; none of them knows about sockets.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace qv::demo {

// Dates travel as OLE automation dates: days since 1899-12-30, the time of day as the fraction.
double toOleDate(const QDateTime& when);
double toOleDate(const QDate& day);
QDateTime fromOleDate(double ole);
// The YYYYMMDD text of the text-date fields.
QString dateDigits(const QDate& day);

// "Now" for the whole server; tests replace it to step through expiry and day changes.
using ServerClock = std::function<QDateTime()>;

struct ContractTerms {
    QString code;              // "EURUSD"
    QString tradingCcy = "1";  // compared with the notation code to class the quoting
    double contractSize = 100000;
    QString boContractCode;
    QString ccy1;
    QString ccy2;
    QString notationCode = "1";  // equal to tradingCcy: direct quote; different: inverse quote
    int32_t decimalPlace = 4;
    int32_t shortCutKey = 0;
    QString fplConversionContract;
    QString fplConversionQuoteMethod;
    int32_t minOrderPips = 30;
    int32_t maxOrderPips = 3000;
    // Price generation and margin, not on the wire.
    double startMid = 1.0;
    double spreadPips = 3;
    double volatilityPips = 2;
    double marginPerLot = 1000;  // initial margin per lot in the account currency

    // 1 when the rate reads directly in the trading terms (notation equals trading currency), else 2.
    int contractType() const { return notationCode.trimmed() == tradingCcy.trimmed() ? 1 : 2; }
    double pip() const;
};

struct PriceState {
    QString code;
    double bid = 0;
    double ask = 0;
    double highBid = 0;
    double lowBid = 0;
    double highAsk = 0;
    double lowAsk = 0;
    double closing = 0;
    int32_t decimalPlace = 4;
    double lastUpdated = 0;  // OLE date
    char status = 'A';       // 'A' active, 'S' suspended
    QString quoteRef;
};

struct Order {
    int32_t orderNum = 0;
    QString clientCode;
    QString contract;
    char side = 'B';
    double lots = 0;
    double rate = 0;
    double margin = 0;
    double orderDate = 0;
    QString status;  // "Placed", "Accepted", "Cancelled", "Expired", "Rejected"
    char isLockTrade = 'N';
    char expiryMode = 'D';
    double expiryDate = 0;
    QString orderType;  // "Limit" or "Stop"
    double clientSpread = 0;
    QString remarks;
    double referenceRate = 0;
    double ccy1Amt = 0;
    double ccy2Amt = 0;
    QString acceptedBy;
    double priceHitDate = 0;
    QString creator;
    double executionRate = 0;
    QString lastModifiedBy;
    double lastModifiedDate = 0;
    QString closingPosition;
    int32_t ocoOrderNum = 0;
    int32_t triggerOrderNum = 0;
    char triggerSign = '<';  // the market side price triggers at or below ('<') or at or above ('>')

    bool isWorking() const { return status == "Placed" || status == "Pending" || status == "Waiting"; }
};

struct Trade {
    int32_t tradeNum = 0;
    QString clientCode;
    QString contract;
    char side = 'B';
    double lots = 0;
    double executedLots = 0;
    double rate = 0;
    double margin = 0;
    double entryDate = 0;
    QString status = "Executed";
    char isLockTrade = 'N';
    QString tradeType = "Direct Dealing";
    double clientSpread = 0;
    int32_t relatedOrderNum = 0;
    double tradeDate = 0;  // OLE date, no time of day
    double valueDate = 0;
    QString remarks;
    double referenceRate = 0;
    double ccy1Amt = 0;
    double ccy2Amt = 0;
    QString acceptedBy;
    QString openSquare;  // "OPEN", "SQUARE" or "PARTIAL"
};

struct Position {
    QString refNum;
    QString clientCode;
    QString contract;
    char side = 'B';
    double lots = 0;
    double rate = 0;
    QDate tradeDate;
    QDate valueDate;
    double currentRate = 0;
    double floatingPL = 0;
};

// A closed lot: one liquidation of (part of) a position, for the day's liquidation list.
struct Liquidation {
    QString contract;
    double lots = 0;  // signed: positive when a bought position was closed
    double openRate = 0;
    double closeRate = 0;
    double profitLoss = 0;  // in the account currency
    QString plCurrency;
    double plInCurrency = 0;
    double tradeDate = 0;
};

struct CashMovement {
    QDate dateInput;
    QString boRef;
    QString cheque;
    QString ccy;
    double amount = 0;  // positive in, negative out
    QDate valueDate;
};

struct AccountInfo {
    QString clientCode;
    QString passwordSha1;  // upper-case hexadecimal
    QString name;
    QString idNumber;
    QString telephone;
    QString currency = "USD";
    double openingBalance = 0;
};

}  // namespace qv::demo
