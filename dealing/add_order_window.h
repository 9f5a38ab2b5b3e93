// frmAddOrder, the order window: the client picks a contract, the order type (limit, stop, OCO) and
// the side, types the lots and the rate (and for OCO the stop rate), and presses OK; the window
// checks them against the contract's rules and the live market and sends the order request 1525,
// then closes. While it is open it shows the contract's bid and ask and, beside the rate box, the
// advice: the sign and the rate that the order rate must not pass. Only one exists at a time; the
// orders owner (orders.h) opens it from the menu or on an open position. Its state is in the l_
// variables below, which the controls only show.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <string_view>

#include "dealing/dealing_state.h"
#include "dealing/order_rules.h"
#include "market/price_listeners.h"
#include "shell/child_frame.h"

class CFxRecord;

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
    // and the window starts listening to the prices, which it takes once l_AllowUpdate is "A".
    void Form_Load();
    // The unload rule, once: OrderWindowOpen false, l_AllowUpdate "S", no more prices.
    void Form_Unload();
    bool isUnloaded() const { return m_unloaded; }
    qv::DealWindowContext& context() { return m_ctx; }
    const qv::Clock& clock() const { return m_clock; }

    // ---- The window's state -------------------------------------------------------------------
    QString l_Contract;             // the selected contract, trimmed
    QString l_BuySell;              // "B" or "S"
    QString l_OrderType;            // "L" limit, "S" stop, "O" OCO
    QString l_AllowUpdate;          // "A" prices are taken; "S" while loading, changing or after unload
    QString l_ComparisonAction;     // the rate's sign, "<" or ">"
    QString l_ComparisonRate;       // the side it is measured from, "A" ask or "B" bid
    QString l_ComparisonOCOAction;  // the same for the OCO stop rate
    QString l_ComparisonOCORate;
    QString l_IsOpenPos;      // "Y" on an open position, else "N"
    QString l_RefNum;         // that position's reference
    double l_RefNumLots = 0;  // its lots: the most the order may carry

    // ---- Controls -----------------------------------------------------------------------------
    QLabel* lblTrade() const { return m_lblTrade; }
    QLabel* lblContractCode() const { return m_lblContractCode; }
    QComboBox* comboContract() const { return m_comboContract; }
    QLabel* lblOrderType() const { return m_lblOrderType; }
    QComboBox* comboOrderType() const { return m_comboOrderType; }
    QLabel* lblBuySell() const { return m_lblBuySell; }
    QComboBox* comboBuySell() const { return m_comboBuySell; }
    QRadioButton* optDO() const { return m_optDO; }
    QRadioButton* optGTF() const { return m_optGTF; }
    QRadioButton* optGTC() const { return m_optGTC; }
    QCheckBox* chkLockOrder() const { return m_chkLockOrder; }
    QLabel* lblBid() const { return m_lblBid; }
    QLabel* lblAsk() const { return m_lblAsk; }
    QLabel* lblContractDis() const { return m_lblContractDis; }
    QLabel* lblLots() const { return m_lblLots; }
    QLineEdit* txtLots() const { return m_txtLots; }
    QLabel* lblRate() const { return m_lblRate; }
    QLineEdit* txtRate() const { return m_txtRate; }
    QLabel* lblComparisionAction() const { return m_lblComparisionAction; }
    QLabel* lblAdviceRate() const { return m_lblAdviceRate; }
    QLabel* lblAskBid() const { return m_lblAskBid; }
    QLabel* lblocoRate() const { return m_lblocoRate; }
    QLineEdit* txtocoRate() const { return m_txtocoRate; }
    QLabel* lblComparisionOCOAction() const { return m_lblComparisionOCOAction; }
    QLabel* lblAdviceOCORate() const { return m_lblAdviceOCORate; }
    QLabel* lblOCOAskBid() const { return m_lblOCOAskBid; }
    QLabel* lblMessage() const { return m_lblMessage; }
    QPushButton* btnSubmit() const { return m_btnSubmit; }
    QPushButton* btnClose() const { return m_btnClose; }

    // ---- Operations ---------------------------------------------------------------------------
    // Selects an entry of one of the three lists; its handler runs (also when the entry was already
    // selected, as setting a list's selection does).
    void selectEntry(QComboBox* list, int index);
    // The price of the window's contract in RateDict; null when there is none.
    const CFxRecord* priceRecord() const;

    // Handlers, callable from tests.
    void comboContract_Click();
    void comboOrderType_Click();
    void comboBuySell_Click();
    void btnSubmit_Click();
    void btnClose_Click();

    // PriceListener: the order window's slot of the price fan-out.
    void onPriceUpdate(const qv::PriceTick& tick) override;

    // Closes the window: the unload rule now, and the window goes when control returns to the
    // event loop.
    void closeWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void layoutControls() override;
    void applyWords();

    qv::DealWindowContext& m_ctx;
    const qv::Clock& m_clock;
    bool m_loaded = false;
    bool m_unloaded = false;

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

namespace CAction {

// The three list handlers. Contract: its bid and ask shown (nothing without a price) and the
// advice, with updates held meanwhile. Order type: the OCO stop rate box shown (emptied) only for
// OCO, then the advice. Buy/sell: the side and its colour, then the advice.
void Act_comboContractClick_AddOrder(frmAddOrder& window);
void Act_comboOrderTypeClick_AddOrder(frmAddOrder& window);
void Act_comboBuySellClick_AddOrder(frmAddOrder& window);
// A new price of the window's contract: the bid and ask texts when RateDict has the contract, then
// the advice.
void Act_UpdatePrice_AddOrder(frmAddOrder& window, const QString& passBid, const QString& passAsk,
                              const QString& passContract);
// The comparison variables for the contract's type, the side and the order type; any other side or
// order type leaves them as they are.
void Act_CheckOrderAdvice_AddOrder(frmAddOrder& window, const QString& passContract,
                                   const QString& passBuySell, const QString& passOrderType);
// The advice rates from the shown bid or ask and the least distance; empty labels while the window
// shows no price to measure from.
void Act_DisplayAdvice_AddOrder(frmAddOrder& window);
// OK: the checks (word "M170", or the lots limit of a position, in lblMessage when they fail; a
// rate past the 32-bit range stops with the error box), then the order request 1525, and the
// window closes. Nothing is sent that the checks refuse.
void Act_CheckErrorSend_AddOrder(frmAddOrder& window);

}  // namespace CAction
