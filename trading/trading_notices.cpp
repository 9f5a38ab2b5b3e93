/*
 * Turns the trading tables' signals into message window notices. The constructor subscribes to the
 * tables' added and status signals. An addition passes only when it is new to the session and
 * belongs to an active list, so rows loaded from the log-on or inactive lists make no notice. Each
 * notice builds its text from dictionary words and record fields, then show adds the common
 * heading.
 */
#include "trading/trading_notices.h"

#include "shell/error_report.h"
#include "shell/msgbox_window.h"
#include "shell/word_dict.h"
#include "trading/list_window_common.h"
#include "trading/trading_records.h"
#include "trading/trading_tables.h"

namespace qv {

TradingNotices::TradingNotices(TradingTables& tables, const WordDict& words, ErrorReporter& errors,
                               MessageWindow& messages, const CodePage* codePage, QObject* parent)
    : QObject(parent), m_words(words), m_errors(errors), m_messages(messages), m_codePage(codePage) {
    connect(&tables, &TradingTables::tradeAdded, this,
            [this](TradingList list, const CSTTradeRecord& record, RecordOrigin origin) {
        if (list == TradingList::ActiveTrades && origin == RecordOrigin::New)
            newTrade(record);
    });
    connect(&tables, &TradingTables::orderAdded, this,
            [this](TradingList list, const CSTOrderRecord& record, RecordOrigin origin) {
        if (list == TradingList::ActiveOrders && origin == RecordOrigin::New)
            newOrder(record);
    });
    // The executed lots carried by the signal are dropped; the notice shows only the number and
    // the status.
    connect(&tables, &TradingTables::tradeStatusChanged, this,
            [this](int32_t tradeNum, const std::string& rawStatus, double) { tradeStatusChanged(tradeNum, rawStatus); });
    // The signal's arguments match this slot exactly, so no adapting lambda is needed.
    connect(&tables, &TradingTables::orderStatusChanged, this, &TradingNotices::orderStatusChanged);
}

void TradingNotices::show(const QString& body) {
    m_messages.showMessage(noticeText(m_words, body));
}

void TradingNotices::newTrade(const CSTTradeRecord& record) {
    // Each notice is built inside the CAction guard, so a fault while building or showing it goes
    // to the error reporter.
    m_errors.guard(ErrorScope::ofCAction(), [&] {
        const WordDict& w = m_words;
        // Text fields arrive raw from the wire, so the status and the remarks are cleaned first.
        // The remarks are then decoded with the code page; the status is not.
        show(w.G_ReturnWords(QStringLiteral("M131")) + QLatin1Char(' ') + QString::number(record.TradeNum()) +
             QLatin1Char(' ') + w.G_ReturnWords(QStringLiteral("M132")) + QStringLiteral("\r\n") +
             w.G_ReturnWords(QStringLiteral("M133")) + QLatin1Char(' ') + listcell::clean(record.TradeStatus()) +
             QStringLiteral("  ") + listcell::decoded(cleanText(record.Remarks()), m_codePage));
    });
}

void TradingNotices::newOrder(const CSTOrderRecord& record) {
    m_errors.guard(ErrorScope::ofCAction(), [&] {
        const WordDict& w = m_words;
        show(w.G_ReturnWords(QStringLiteral("M136")) + QLatin1Char(' ') + QString::number(record.OrderNum()) +
             QLatin1Char(' ') + w.G_ReturnWords(QStringLiteral("M132")) + QStringLiteral("\r\n") +
             w.G_ReturnWords(QStringLiteral("M133")) + QLatin1Char(' ') + listcell::clean(record.OrderStatus()));
    });
}

// The status arrives already copied out of the update, so it does not depend on the update record
// staying alive.
void TradingNotices::tradeStatusChanged(int32_t tradeNum, const std::string& rawStatus) {
    m_errors.guard(ErrorScope::ofCAction(), [&] {
        const WordDict& w = m_words;
        show(w.G_ReturnWords(QStringLiteral("M134")) + QLatin1Char(' ') + QString::number(tradeNum) +
             QStringLiteral("\r\n") + w.G_ReturnWords(QStringLiteral("M133")) + QLatin1Char(' ') +
             listcell::clean(rawStatus));
    });
}

void TradingNotices::orderStatusChanged(int32_t orderNum, const std::string& rawStatus) {
    m_errors.guard(ErrorScope::ofCAction(), [&] {
        const WordDict& w = m_words;
        show(w.G_ReturnWords(QStringLiteral("M135")) + QLatin1Char(' ') + QString::number(orderNum) +
             QStringLiteral("\r\n") + w.G_ReturnWords(QStringLiteral("M133")) + QLatin1Char(' ') +
             listcell::clean(rawStatus));
    });
}

}  // namespace qv
