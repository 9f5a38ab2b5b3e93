// The market data owner: ContractDict, RateDict, RateTable and the price row counter, with the routines that
// fill them from the contract and price messages and apply the live price updates (to RateDict, then the
// price window's row listener and the price listeners; no widget here). One instance lives in the terminal;
// the session, the price window and the layers above read it.
#pragma once

#include <cstdint>
#include <string_view>

#include "market/contract_info.h"
#include "market/fx_record.h"
#include "market/price_listeners.h"
#include "session/session_state.h"
#include "shell/rate_text.h"
#include "shell/record_table.h"

namespace qv {

class ErrorReporter;

// RateTable's columns, in order: one row per snapshot record.
RecordTable makeRateTable();

class MarketData {
public:
    // The session state holds PriceUpdateState, which the session changes on log-on and
    // connection loss and the price window's load sets to "A".
    explicit MarketData(SessionState& session);
    MarketData(const MarketData&) = delete;
    MarketData& operator=(const MarketData&) = delete;

    const SessionState& session() const { return m_session; }
    SessionState& session() { return m_session; }
    bool priceUpdatesApplied() const { return m_session.PriceUpdateState == u'A'; }

    ContractDictionary ContractDict;
    RateDictionary RateDict;
    RecordTable RateTable;
    // The price window row the next snapshot record takes (1-based).
    int32_t PriceRowCounter = 1;

    PriceFanOut& priceListeners() { return m_listeners; }
    const PriceFanOut& priceListeners() const { return m_listeners; }
    void setSnapshotListener(SnapshotListener* listener) { m_snapshot = listener; }
    SnapshotListener* snapshotListener() const { return m_snapshot; }

    // The price window's rows, told of every applied update before the other listeners. The window
    // registers when it loads and leaves when it goes; null when no window shows the prices.
    void setPriceRowListener(PriceRowListener* listener) { m_rows = listener; }
    void removePriceRowListener(const PriceRowListener* listener) {
        if (m_rows == listener)
            m_rows = nullptr;
    }
    PriceRowListener* priceRowListener() const { return m_rows; }

    // The market's part of the log-on settings: the row counter back to 1, updates held ("S").
    void resetForLogon() {
        PriceRowCounter = 1;
        m_session.PriceUpdateState = u'S';
    }
    // Empties RateDict and RateTable (a reconnect before a complete load, the user's disconnect).
    // ContractDict is never emptied.
    void clearPrices();

private:
    SessionState& m_session;
    PriceFanOut m_listeners;
    SnapshotListener* m_snapshot = nullptr;
    PriceRowListener* m_rows = nullptr;
};

// 'U' when the received ask or bid is above the stored one, 'S' when both are equal, else 'D'.
char priceDirection(const CFxRecord& stored, const CFxRecord& received);

// Act_UpdatePriceRate with the record's key (its trimmed code) already at hand, as the price
// message handler has it.
const CFxRecord* applyPriceUpdate(MarketData& market, const CFxRecord& received, std::string_view key,
                                  int16_t messageId);

}  // namespace qv

namespace CAction {

// A snapshot record: files it in RateDict (classing the contract) unless known, appends its row to
// the table and hands it to the rate monitor. Faults show the box naming Act_AddRateDict.
void Act_AddRateDict(qv::ErrorReporter& errors, qv::MarketData& market, const CFxRecord& record,
                     qv::RecordTable& table);

// A price update: applied only when PriceUpdateState is "A" and the contract is in RateDict.
// Copies it into the stored record, tells the price window's row listener and then the deal window,
// order window and rate tile listeners. Faults propagate to the dispatcher's box.
// Returns the updated record in RateDict, or null when the update was not applied.
const CFxRecord* Act_UpdatePriceRate(qv::MarketData& market, const CFxRecord& received,
                                     int16_t messageId = 50);

// Message 49: when the status differs from the stored one, the stored status is replaced and the
// price window's row listener told, which redraws the contract cell.
void Act_UpdateContractStatus(qv::MarketData& market, const CFxRecord& received);

// Price updates apply from now on (the price window's load, the accepted re-log-on).
void Act_EnablePriceRateUpdate(qv::MarketData& market);

}  // namespace CAction
