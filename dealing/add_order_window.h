// frmAddOrder, the order window: the client picks a contract, the order type (limit, stop, OCO) and
// the side, types the lots and the rate (and for OCO the stop rate), and presses OK; the window
// checks them against the contract's rules and the live market and sends the order request 1525,
// then closes. While it is open it shows the contract's bid and ask and, beside the rate box, the
// advice: the sign and the rate that the order rate must not pass. Only one exists at a time; the
// orders owner (orders.h) opens it from the menu or on an open position. Its state is private and
// typed; the controls only show it.
//
// The window's code is in two files: add_order_window.cpp (the controls, load and unload, the
// filling of its lists) and add_order_entry.cpp (the lists' handlers, the live prices, the advice
// and OK).
#pragma once

#include <QEvent>
#include <QString>
#include <QStringList>
#include <optional>

#include "dealing/deal_types.h"
#include "dealing/dealing_state.h"
#include "dealing/order_rules.h"
#include "market/price_listeners.h"
#include "shell/child_frame.h"

class CFxRecord;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {
class Clock;
}

class frmAddOrder : public qv::ChildFrame, public qv::PriceListener {
    Q_OBJECT
public:
    // Placement and size in twips; the window is not resized.
    static constexpr int kLeft = 1000;
    static constexpr int kTop = 1000;
    static constexpr int kWidth = 7470;
    static constexpr int kHeight = 4845;
    // The limit on the lots of an order on an open position, followed by the position's lots.
    static constexpr const char* kLotsLimitText = "Please Enter Lots <= ";

    frmAddOrder(qv::DealWindowContext& context, const qv::Clock& clock, QWidget* parent = nullptr);
    // Unloading: the unload rule runs here unless the window already ran it when it closed itself.
    ~frmAddOrder() override;

    // The load: captions, colours, the day order selected, placement; OrderWindowOpen becomes true
    // and the window starts listening to the prices, which it takes once its contract is chosen.
    void Form_Load();
    // The unload rule, once: OrderWindowOpen false, prices held, no more prices.
    void Form_Unload();
    bool isUnloaded() const { return m_unloaded; }

    // ---- The window's state -------------------------------------------------------------------
    const QString& contract() const { return m_contract; }  // the selected contract, trimmed
    // The side and order type chosen; none before the lists are filled.
    std::optional<qv::Side> side() const { return m_side; }
    std::optional<qv::OrderType> orderType() const { return m_orderType; }
    qv::UpdateMode updateMode() const { return m_updates; }
    // Where the rate and the OCO stop rate must lie; none before a side and an order type are chosen.
    std::optional<qv::Comparison> comparison() const { return m_comparison; }
    std::optional<qv::Comparison> ocoComparison() const { return m_ocoComparison; }
    qv::OpenPositionMode openPositionMode() const { return m_openPosition; }
    const QString& refNum() const { return m_refNum; }  // the open position the order closes
    double refNumLots() const { return m_refNumLots; }  // its lots: the most the order may carry
    // The price of the window's contract in RateDict; null when there is none.
    const CFxRecord* priceRecord() const;

    // ---- Filling, by the orders owner ---------------------------------------------------------
    // A new order: every contract given (RateDict's, in its order), the first selected, limit and buy.
    void fillForNewOrder(const QStringList& contracts);
    // An order that closes an open position: its contract alone and the opposite side (a position of
    // any side but buy is closed by buying), both fixed, the lock off, its lots typed and at most
    // those lots allowed, limit.
    void fillForPosition(double passLots, const QString& passContractFx, std::optional<qv::Side> passBuySell,
                         const QString& passRefNum);

    // A new price of the window's contract: the bid and ask texts when RateDict has the contract,
    // then the advice.
    void Act_UpdatePrice_AddOrder(const QString& passBid, const QString& passAsk,
                                  const QString& passContract);

    // PriceListener: the order window's slot of the price fan-out.
    void onPriceUpdate(const qv::PriceTick& tick) override;

    // Closes the window: the unload rule now, and the window goes when control returns to the
    // event loop.
    void closeWindow();

public slots:
    void comboContract_Click();
    void comboOrderType_Click();
    void comboBuySell_Click();
    void btnSubmit_Click();
    void btnClose_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // add_order_window.cpp
    void createControls();
    void layoutControls() override;
    void applyWords();
    // The three lists' entries, none selected.
    void addListEntries(const QStringList& contracts);
    // Selects an entry of one of the three lists; its handler runs (also when the entry was already
    // selected, as setting a list's selection does).
    void selectEntry(QComboBox* list, int index);
    // The chosen contract's bid and ask shown when RateDict has it, then the advice.
    void showChosenContract();

    // add_order_entry.cpp
    // The three list handlers. Contract: its bid and ask shown (nothing without a price) and the
    // advice, with updates held meanwhile. Order type: the OCO stop rate box shown (emptied) only
    // for OCO, then the advice. Buy/sell: the side and its colour, then the advice.
    void Act_comboContractClick_AddOrder();
    void Act_comboOrderTypeClick_AddOrder();
    void Act_comboBuySellClick_AddOrder();
    // The comparisons for the contract's type, the side and the order type; without a side or an
    // order type they stay as they are.
    void Act_CheckOrderAdvice_AddOrder(const QString& passContract, std::optional<qv::Side> passBuySell,
                                       std::optional<qv::OrderType> passOrderType);
    // The advice rates from the shown bid or ask and the least distance; empty labels while the
    // window shows no price to measure from.
    void Act_DisplayAdvice_AddOrder();
    // The advice for the present contract, side and order type.
    void advise();
    void clearAdvice(bool oco);
    QString askBidText(qv::ComparisonSide side) const;
    // OK: the checks (word "M170", or the lots limit of a position, in lblMessage when they fail),
    // then the order request 1525, and the window closes. Nothing is sent that the checks refuse.
    void Act_CheckErrorSend_AddOrder();
    // The validity chosen: day, else good till cancelled, else good till Friday; none when no
    // option is selected.
    std::optional<qv::ExpiryMode> expiryMode() const;

    qv::DealWindowContext& m_ctx;
    const qv::Clock& m_clock;
    bool m_loaded = false;
    bool m_unloaded = false;

    QString m_contract;
    std::optional<qv::Side> m_side;
    std::optional<qv::OrderType> m_orderType;
    qv::UpdateMode m_updates = qv::UpdateMode::Held;
    std::optional<qv::Comparison> m_comparison;
    std::optional<qv::Comparison> m_ocoComparison;
    qv::OpenPositionMode m_openPosition = qv::OpenPositionMode::New;
    QString m_refNum;
    double m_refNumLots = 0;

    QLabel* m_lblTrade;
    QLabel* m_lblContractCode;
    QComboBox* m_comboContract;
    QLabel* m_lblOrderType;
    QComboBox* m_comboOrderType;
    QLabel* m_lblBuySell;
    QComboBox* m_comboBuySell;
    QRadioButton* m_optDO;
    QRadioButton* m_optGTF;
    QRadioButton* m_optGTC;
    QCheckBox* m_chkLockOrder;
    QLabel* m_lblBid;
    QLabel* m_lblAsk;
    QLabel* m_lblContractDis;
    QLabel* m_lblLots;
    QLineEdit* m_txtLots;
    QLabel* m_lblRate;
    QLineEdit* m_txtRate;
    QLabel* m_lblComparisionAction;
    QLabel* m_lblAdviceRate;
    QLabel* m_lblAskBid;
    QLabel* m_lblocoRate;
    QLineEdit* m_txtocoRate;
    QLabel* m_lblComparisionOCOAction;
    QLabel* m_lblAdviceOCORate;
    QLabel* m_lblOCOAskBid;
    QLabel* m_lblMessage;
    QPushButton* m_btnSubmit;
    QPushButton* m_btnClose;
};
