// frmAddTrade, the deal window: the client types the lots and presses Request (quote request 10);
// the server answers with an auto quote that follows the live prices or with a dealer's fixed price;
// Bid or Ask then sends the deal as one or more requests 1535 and closes the window. Cancel, the
// auto quote's time-out and closing withdraw the quote (message 11) where the quote state asks for
// it. Only one exists at a time; the terminal creates it from the price window's double click
// (dealing.h). Its state is in the l_ variables below, which the controls only show.
#pragma once

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dealing/deal_messages.h"
#include "dealing/deal_outcome.h"
#include "dealing/deal_rules.h"
#include "dealing/dealing_state.h"
#include "dealing/quote_display.h"
#include "market/price_listeners.h"
#include "shell/child_frame.h"

class CFxRecord;

class frmAddTrade : public qv::ChildFrame, public qv::PriceListener {
    Q_OBJECT
public:
    // Placement and size in twips; the window is not resized.
    static constexpr int kLeft = 500;
    static constexpr int kTop = 500;
    static constexpr int kWidth = 8520;
    static constexpr int kHeight = 4620;
    // The history lists keep this many prices each.
    static constexpr int kHistoryLines = qv::QuoteHistory::kCapacity;
    // The prices shown are repainted at most this often; the state is always current.
    static constexpr int kRefreshMs = 40;

    explicit frmAddTrade(qv::DealWindowContext& context, QWidget* parent = nullptr);
    // Unloading: the unload rule runs here unless the window already ran it when it closed itself.
    ~frmAddTrade() override;

    // The load: captions, colours, initial states, placement; DealWindowOpen becomes true and the
    // window starts listening to the prices.
    void Form_Load();
    // The unload rule, once: DealWindowOpen false, message 11 when the quote state asks for it, the
    // socket is connected and the lots text is numeric, QuoteState "Nothing".
    void Form_Unload();
    bool isUnloaded() const { return m_unloaded; }
    qv::DealWindowContext& context() { return m_ctx; }

    // ---- The window's state -------------------------------------------------------------------
    QString l_Request;       // "S" idle, "A" a quote was asked for
    QString l_Contract;      // trimmed contract code
    QString l_TradeBuySell;  // "B" or "S": the side of the last pressed price button
    QString l_BoContract;    // back-office contract code, trimmed
    std::string l_QuoteRef;  // reference of the price last shown (bytes as received, cleaned)
    QString l_IsOpenPos;     // "N" a new deal, "Y" closing open positions
    QString l_RefNum;        // the one open position being closed
    double l_RefLots = 0;    // its lots
    bool l_MultiLiquidation = false;
    double l_RollingPriceOutTime = 0;  // milliseconds

    // The prices last shown, which a deal takes its rate from.
    std::string_view quotedBid() const { return m_quotedBid; }
    std::string_view quotedAsk() const { return m_quotedAsk; }

    // ---- Controls -----------------------------------------------------------------------------
    QLabel* lblTitle() const { return m_lblTitle; }
    QLabel* lblClient() const { return m_lblClient; }
    QLabel* lblClientNo() const { return m_lblClientNo; }
    QLabel* lblLots() const { return m_lblLots; }
    QLineEdit* txtLots() const { return m_txtLots; }
    QLabel* lblLockTrade() const { return m_lblLockTrade; }
    QCheckBox* chkLock() const { return m_chkLock; }
    QPushButton* btnRequest() const { return m_btnRequest; }
    QPushButton* btnCancel() const { return m_btnCancel; }
    QPushButton* btnClose() const { return m_btnClose; }
    QLabel* lblContract() const { return m_lblContract; }
    QPushButton* btnBid() const { return m_btnBid; }
    QPushButton* btnAsk() const { return m_btnAsk; }
    qv::QuoteLabel* lblBid() const { return m_lblBid; }
    qv::QuoteLabel* lblAsk() const { return m_lblAsk; }
    qv::QuoteHistory* listBid() const { return m_listBid; }
    qv::QuoteHistory* listAsk() const { return m_listAsk; }
    QLabel* lblMessage() const { return m_lblMessage; }
    QLabel* lblError() const { return m_lblError; }
    QTimer& trmAddTrade() { return m_trmAddTrade; }
    QTimer& tmrRefreshQuote() { return m_tmrRefreshQuote; }
    QFrame* frmLiquidationTrade() const { return m_frmLiquidationTrade; }
    QLabel* lblOSBuyList() const { return m_lblOSBuyList; }
    QListWidget* lstOpenPositionBuy() const { return m_lstOpenPositionBuy; }
    QLabel* lblOSSellList() const { return m_lblOSSellList; }
    QListWidget* lstOpenPositionSell() const { return m_lstOpenPositionSell; }
    QPushButton* btnBuySellLiquidation() const { return m_btnBuySellLiquidation; }

    // ---- Operations ---------------------------------------------------------------------------
    // The price buttons' captions and colours for the window's contract (opening step 7).
    void setPriceButtons(const qv::PriceButtonFace& face);
    // Multi-liquidation (opening step 8): the listed references, the window grown to show them and
    // the liquidation button's face.
    void showLiquidationLists(const QStringList& buy, const QStringList& sell);
    // The end of a quote: prices emptied, an empty line on top of both history lists.
    void clearQuote();
    // Enables or disables the price buttons and the liquidation button together.
    void setDealButtonsEnabled(bool enabled);

    // Handlers, callable from tests.
    void btnRequest_Click();
    void btnCancel_Click();
    void btnClose_Click();
    void btnBid_Click();
    void btnAsk_Click();
    void btnBuySellLiquidation_Click();
    void trmAddTrade_Timer();
    // Repaints the prices and history lists that changed since the last tick, and the seconds the
    // auto quote has left.
    void tmrRefreshQuote_Timer();
    // Starts the auto quote's time-out; until it runs out, lblMessage shows words and the seconds left.
    void startQuoteTimeOut(int ms, const QString& words);

    // PriceListener: the deal window's slot of the price fan-out. Only a price of the window's own
    // contract while it is auto-quoted and waiting reaches the window.
    void onPriceUpdate(const qv::PriceTick& tick) override;

    // Closes the window as its Close button does: l_Request "S", the unload rule now, and the
    // window goes when control returns to the event loop.
    void closeWindow();
    // The price of the window's own contract in RateDict; null when there is none.
    const CFxRecord* priceRecord() const;
    // The shown prices, without the check on RateDict (the price listener knows the contract is in).
    void showQuote(std::string_view bid, std::string_view ask, std::string_view quoteRef);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void layoutControls() override;
    void applyWords();
    void deal(char button);
    bool refuseSuspended();
    void showRefusal(const qv::Refused& refused);
    void showSecondsLeft();
    // The requests of a price button's deal, or why it cannot go.
    qv::Outcome<std::vector<qv::AddTradeRequest>> planDeal(char button) const;
    // The requests of the liquidation button, or why it cannot go.
    qv::Outcome<std::vector<qv::AddTradeRequest>> planLiquidation() const;
    qv::AddTradeRequest request(const qv::TradeLeg& leg, const QString& contract, const QString& side,
                                double rate) const;
    void send(const std::vector<qv::AddTradeRequest>& requests);
    std::vector<qv::PositionLine> openPositions() const;
    // The open position of a listed reference; nothing when it is no longer held.
    std::optional<qv::PositionLine> listedPosition(const QString& refNum) const;
    static qv::Refused positionGone(const QString& refNum);
    QStringList listed(const QListWidget* list) const;
    int contractType() const;

    qv::DealWindowContext& m_ctx;
    bool m_loaded = false;
    bool m_unloaded = false;
    std::string m_quotedBid;
    std::string m_quotedAsk;
    QString m_quoteWords;  // lblMessage's words while the auto quote's time-out runs
    int m_secondsShown = -1;

    QLabel* m_lblTitle;
    QLabel* m_lblClient;
    QLabel* m_lblClientNo;
    QLabel* m_lblLots;
    QLineEdit* m_txtLots;
    QLabel* m_lblLockTrade;
    QCheckBox* m_chkLock;
    QPushButton* m_btnRequest;
    QPushButton* m_btnCancel;
    QPushButton* m_btnClose;
    QLabel* m_lblContract;
    QPushButton* m_btnBid;
    QPushButton* m_btnAsk;
    qv::QuoteLabel* m_lblBid;
    qv::QuoteLabel* m_lblAsk;
    qv::QuoteHistory* m_listBid;
    qv::QuoteHistory* m_listAsk;
    QLabel* m_lblMessage;
    QLabel* m_lblError;
    QTimer m_trmAddTrade;
    QTimer m_tmrRefreshQuote;
    QFrame* m_frmLiquidationTrade;
    QLabel* m_lblOSBuyList;
    QListWidget* m_lstOpenPositionBuy;
    QLabel* m_lblOSSellList;
    QListWidget* m_lstOpenPositionSell;
    QPushButton* m_btnBuySellLiquidation;
};

namespace CAction {

// The Request button after its multi-liquidation step: checks the lots (word "M169" and the lots
// box emptied when they do not pass), then asks for a quote (10) unless the contract is suspended
// or has no price.
void Act_RequestClick_AddTrade(frmAddTrade& window);
// Cancel and the time-out: withdraws the quote (11) when the quote state asks for it and returns
// the window to idle.
void Act_CancelClick_AddTrade(frmAddTrade& tmpForm);
// The side a price button deals on the contract ('B' Bid, 'A' Ask), into l_TradeBuySell.
void Act_CheckBuySell_AddTrade(frmAddTrade& window, const QString& tmpContract, char tmpBidAsk);
// A new price shown in the deal window, when RateDict has the contract.
void Act_UpdatePrice_AddTrade(frmAddTrade& window, std::string_view passBid, std::string_view passAsk,
                              std::string_view passContract, std::string_view passQuoteRef);
// The same from the rate stream, whose price of the window's contract is in RateDict already.
void Act_UpdatePrice_AddTrade(frmAddTrade& window, const qv::PriceTick& tick);

}  // namespace CAction
