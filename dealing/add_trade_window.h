// frmAddTrade, the deal window: the client types the lots and presses Request (quote request 10);
// the server answers with an auto quote that follows the live prices or with a dealer's fixed price;
// Bid or Ask then sends the deal as one or more requests 1535 and closes the window. Cancel, the
// auto quote's time-out and closing withdraw the quote (message 11) where the quote state asks for
// it. Only one exists at a time; the dealing owner (dealing.h) opens it and hands it the server's
// answers. Its state is private and typed; the controls only show it.
//
// The window's code is in three files: add_trade_window.cpp (the controls, load and unload, the
// set-up for a contract and for closing positions), add_trade_quote.cpp (asking for a quote and its
// answers, the live prices, Cancel and the time-out) and add_trade_deal.cpp (the deals).
#pragma once

#include <QEvent>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dealing/deal_messages.h"
#include "dealing/deal_outcome.h"
#include "dealing/deal_rules.h"
#include "dealing/deal_types.h"
#include "dealing/dealing_state.h"
#include "dealing/quote_display.h"
#include "market/price_listeners.h"
#include "shell/child_frame.h"

class CFxRecord;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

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

    // ---- The window's state -------------------------------------------------------------------
    qv::RequestState requestState() const { return m_request; }
    const QString& contract() const { return m_contract; }  // trimmed
    // The side of the last pressed price button; none before one was pressed on a known contract.
    std::optional<qv::Side> side() const { return m_side; }
    const QString& boContract() const { return m_boContract; }  // back-office contract code, trimmed
    // The reference of the price last shown (bytes as received, cleaned); empty on a dealer's price.
    const std::string& quoteRef() const { return m_quoteRef; }
    qv::OpenPositionMode openPositionMode() const { return m_openPosition; }
    const QString& refNum() const { return m_refNum; }  // the one open position being closed
    double refLots() const { return m_refLots; }        // the lots the window was opened with for it
    qv::LiquidationMode liquidationMode() const { return m_liquidation; }
    // The prices last shown, which a deal takes its rate from.
    std::string_view quotedBid() const { return m_quotedBid; }
    std::string_view quotedAsk() const { return m_quotedAsk; }
    // The price of the window's own contract in RateDict; null when there is none.
    const CFxRecord* priceRecord() const;

    // ---- Set-up by the dealing owner ----------------------------------------------------------
    // The contract the window deals (opening step 6 and 7): its back-office code, the client's code,
    // the contract shown, and the price buttons' captions and colours.
    void setContract(const QString& contract, const QString& boContract, const QString& clientCode,
                     const qv::PriceButtonFace& face);
    // A new deal: the lots typed in advance when there are any (a rate tile's).
    void setNewDeal(double lots);
    // Multi-liquidation (opening step 8): the listed references, the window grown to show them and
    // the liquidation button's face.
    void showLiquidationLists(const QStringList& buy, const QStringList& sell);
    // Act_AddTradeFormSetting_ViewAllOpenPos: the window set up to close a position: its lots typed,
    // the lock off, the title naming the position, only the closing side shown (a position of any
    // side but buy is closed by buying); with listed positions of both sides both prices and the
    // liquidation button instead of the price buttons, and with several of one side no lots box.
    void Act_AddTradeFormSetting_ViewAllOpenPos(const QString& passRefNum, double passLots,
                                                std::optional<qv::Side> passBuySellCode,
                                                int passContractType);

    // ---- The server's answers to the quote request --------------------------------------------
    // 12: the auto quote. Applies only while the window waits for a quote on the reply's contract:
    // QuoteState "A", the time-out started, word "A171", the contract's current price shown and the
    // price buttons enabled when the bid is above zero.
    void Act_QM_AutoQuoteReply(const CQuoteReply& reply);
    // 110: no dealer is available. Applies only while the window waits: QuoteState "M" and the text
    // "No Quote Manager available"; the window keeps waiting.
    void Act_NoQuoteManager();
    // 801: a dealer's price ("A") or refusal ("R") for the contract the window waits on; anything
    // else, or a reply for another contract or a window not waiting, is ignored.
    void Act_QMQuoteReply(const CQMQuoteReply& reply);

    // A new price shown, when RateDict has the contract.
    void Act_UpdatePrice_AddTrade(std::string_view passBid, std::string_view passAsk,
                                  std::string_view passContract, std::string_view passQuoteRef);

    // PriceListener: the deal window's slot of the price fan-out. Only a price of the window's own
    // contract while it is auto-quoted and waiting reaches the window.
    void onPriceUpdate(const qv::PriceTick& tick) override;

    // Closes the window as its Close button does: the request idle, the unload rule now, and the
    // window goes when control returns to the event loop.
    void closeWindow();

public slots:
    void btnRequest_Click();
    void btnCancel_Click();
    void btnClose_Click();
    void btnBid_Click();
    void btnAsk_Click();
    void btnBuySellLiquidation_Click();
    // The auto quote's time-out: as Cancel, and the window and the journal say the quote expired.
    void trmAddTrade_Timer();
    // Repaints the prices and history lists that changed since the last tick, and the seconds the
    // auto quote has left.
    void tmrRefreshQuote_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // add_trade_window.cpp
    void createControls();
    void layoutControls() override;
    void applyWords();

    // add_trade_quote.cpp
    // After the multi-liquidation step of Request: checks the lots (word "M169" and the lots box
    // emptied when they do not pass), then asks for a quote (10) unless the contract is suspended or
    // has no price.
    void Act_RequestClick_AddTrade();
    // Cancel and the time-out: withdraws the quote (11) when the quote state asks for it and returns
    // the window to idle.
    void Act_CancelClick_AddTrade();
    // Back to idle after a quote: no prices, an empty line on top of both histories, the price
    // buttons off and Request on.
    void returnToIdle();
    // Whether the window waits for an answer on this contract.
    bool waitingOn(const std::string& replyContract) const;
    // The same from the rate stream, whose price of the window's contract is in RateDict already.
    void Act_UpdatePrice_AddTrade(const qv::PriceTick& tick);
    // Starts the auto quote's time-out; until it runs out, lblMessage shows words and the seconds left.
    void startQuoteTimeOut(int ms, const QString& words);
    void showSecondsLeft();
    void showQuote(std::string_view bid, std::string_view ask, std::string_view quoteRef);
    void clearQuote();
    // Enables or disables the price buttons and the liquidation button together.
    void setDealButtonsEnabled(bool enabled);

    // add_trade_deal.cpp
    // The side a price button deals on the contract, when the contract's type gives one.
    void Act_CheckBuySell_AddTrade(const QString& tmpContract, qv::PriceButton tmpBidAsk);
    void deal(qv::PriceButton button);
    bool refuseSuspended();
    void showRefusal(const qv::Refused& refused);
    // The requests of a price button's deal, or why it cannot go.
    qv::Outcome<std::vector<qv::AddTradeRequest>> planDeal(qv::PriceButton button) const;
    // The requests of the liquidation button, or why it cannot go.
    qv::Outcome<std::vector<qv::AddTradeRequest>> planLiquidation() const;
    qv::AddTradeRequest request(const qv::TradeLeg& leg, const QString& contract, qv::Side side,
                                double rate) const;
    void send(const std::vector<qv::AddTradeRequest>& requests);
    std::vector<qv::PositionLine> openPositions() const;
    // The open position of a listed reference; nothing when it is no longer held.
    std::optional<qv::PositionLine> listedPosition(const QString& refNum) const;
    static qv::Refused positionGone(const QString& refNum);
    // The sum of the lots of every listed position, or why there is none.
    qv::Outcome<double> listedLots() const;
    QStringList listed(const QListWidget* list) const;
    int contractType() const;

    qv::DealWindowContext& m_ctx;
    bool m_loaded = false;
    bool m_unloaded = false;

    qv::RequestState m_request = qv::RequestState::Idle;
    QString m_contract;
    std::optional<qv::Side> m_side;
    QString m_boContract;
    std::string m_quoteRef;
    qv::OpenPositionMode m_openPosition = qv::OpenPositionMode::New;
    QString m_refNum;
    double m_refLots = 0;
    qv::LiquidationMode m_liquidation = qv::LiquidationMode::Single;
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
    QTimer* m_trmAddTrade;
    QTimer* m_tmrRefreshQuote;
    QFrame* m_frmLiquidationTrade;
    QLabel* m_lblOSBuyList;
    QListWidget* m_lstOpenPositionBuy;
    QLabel* m_lblOSSellList;
    QListWidget* m_lstOpenPositionSell;
    QPushButton* m_btnBuySellLiquidation;
};
