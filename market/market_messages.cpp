/*
 * Wires the market's incoming messages to the MarketData routines and sends the price request.
 * Contract records go to ContractDict. Snapshot records become rows, except during a reconnect
 * after a finished load, when they are applied as updates. Updates go through applyPriceUpdate and
 * then to the floating P/L listener.
 */
#include "market/market_messages.h"
#include "protocol/message_ids.h"

#include "market/market_data.h"
#include "protocol/dispatch.h"
#include "protocol/message_sink.h"
#include "shell/error_report.h"

namespace qv {

namespace {

// The id is the message number, 42 or 50, placed in the text together with the record's key.
void logBadRates(ErrorReporter& errors, const CFxRecord& record, int id) {
    errors.log().LogError(QStringLiteral("price record %1 for %2 carries a rate that is not a number")
                              .arg(id)
                              .arg(QString::fromLatin1(record.key().view())),
                          QStringLiteral("AnalyzeData"), QStringLiteral("Global"));
}

}  // namespace

void registerMarketHandlers(MessageDispatcher& dispatcher, MarketData& market, ErrorReporter& errors) {
    dispatcher.on(msg::ContractRecord, [&market, &errors](const FieldReader& body) {
        CAction::Act_AddContractInfoRecord(errors, market.ContractDict, decodeContractInfo(body));
    });

    dispatcher.on(msg::PriceStart, [&market](const FieldReader&) {
        if (SnapshotListener* monitor = market.snapshotListener())
            monitor->onSnapshotStart();
    });

    dispatcher.on(msg::PriceSnapshot, [&market, &errors](const FieldReader& body) {
        CFxRecord record;
        decodeFxRecord(body, QuoteRefForm::Raw, record);
        // Every snapshot record takes the current counter as its row before the reconnect check,
        // but only a new row advances it.
        record.setPosNum(static_cast<int16_t>(market.PriceRowCounter));
        const bool finite = hasFinitePrices(record);
        if (!finite)
            logBadRates(errors, record, 42);
        const SessionState& session = market.session();
        // After a finished load, a reconnect snapshot refreshes the known records in place: no row
        // is added and the counter does not step. A non-finite record is only logged.
        if (session.ReconnectingFlag && session.InitialLoadDone) {
            if (finite)
                CAction::Act_UpdatePriceRate(market, record, 42);
            return;
        }
        ++market.PriceRowCounter;
        CAction::Act_AddRateDict(errors, market, record, market.RateTable);
    });

    dispatcher.on(msg::PriceStatus, [&market](const FieldReader& body) {
        CFxRecord record;
        decodeFxRecord(body, QuoteRefForm::Clean, record);
        CAction::Act_UpdateContractStatus(market, record);
    });

    dispatcher.on(msg::PriceUpdate, [&market, &errors](const FieldReader& body) {
        CFxRecord record;
        decodeFxRecord(body, QuoteRefForm::Clean, record);
        const bool finite = hasFinitePrices(record);
        if (!finite)
            logBadRates(errors, record, 50);
        const auto key = record.key();
        // A non-finite update is not applied, so stored is null, just as when the update was held
        // or the contract is unknown.
        const CFxRecord* stored = finite ? applyPriceUpdate(market, record, key.view(), 50) : nullptr;
        // The floating P/L listener hears every update after the initial load, applied or not,
        // with empty bid and ask texts.
        if (!market.session().InitialLoadDone || !market.priceListeners().listener(PriceSlot::FloatingPL))
            return;
        PriceTick tick;
        tick.messageId = 50;
        tick.contract = key.view();
        tick.received = &record;
        tick.stored = stored;
        market.priceListeners().notify(PriceSlot::FloatingPL, tick);
    });
}

}  // namespace qv

namespace CMsgSender {

void SendFxPriceRequest(qv::MessageSink& sink) {
    sink.sendEmpty(qv::msg::PriceRequest);
}

}  // namespace CMsgSender
