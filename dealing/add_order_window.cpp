/*
 * Sets up the order window's controls and drives its lifetime and list filling. The constructor
 * builds the widgets and connects each list and button to a slot. Each slot runs its action inside
 * the error guard for this form. Form_Load sets the captions, frame, size and price-listener
 * registration. Form_Unload undoes these exactly once, whether it is reached from the destructor,
 * the frame's close event or closeWindow. The fill methods load the lists with signals blocked,
 * then select entries through selectEntry so that each list's handler runs once per selection.
 * They end with showChosenContract, which shows the price and the advice.
 */
#include "dealing/add_order_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <iterator>

#include "dealing/deal_rules.h"
#include "dealing/window_support.h"
#include "market/market_data.h"
#include "shell/error_report.h"
#include "shell/word_dict.h"

using namespace qv::window_support;

namespace {

// The frame's name and the error scope that every handler reports under.
const QString kForm = QStringLiteral("frmAddOrder");
const QColor kOrange(255, 128, 0);

qv::ErrorScope form() {
    return qv::ErrorScope::ofForm(kForm);
}

// The first arg call fills %1 and %2 and each later int fills the lowest remaining marker. For
// example, ("QPushButton", "background-color", kOrange) gives "QPushButton { background-color:
// rgb(255, 128, 0); }".
QString colourRule(const char* selector, const char* property, const QColor& c) {
    return QStringLiteral("%1 { %2: rgb(%3, %4, %5); }")
        .arg(QLatin1String(selector), QLatin1String(property))
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}

// Adding items to an empty combo makes its first entry current, and resetting to -1 changes the
// index again. Blocking signals means neither change reaches the list's handler, and the list is
// left with no entry selected.
void addEntries(QComboBox* list, const QStringList& entries) {
    const QSignalBlocker quiet(list);
    list->addItems(entries);
    list->setCurrentIndex(-1);
}

// Client-area layout in twips.
constexpr int kMargin = 120;
// Left edges of the middle and right columns: labels start at kMargin, the input fields at
// kFieldLeft and the price, validity and advice controls at kRightLeft.
constexpr int kFieldLeft = 1650;
constexpr int kFieldWidth = 1750;
constexpr int kRightLeft = 3600;
constexpr int kRowHeight = 330;

}  // namespace

// The base class takes the error reporter and the form name.
frmAddOrder::frmAddOrder(qv::DealWindowContext& context, const qv::Clock& clock, QWidget* parent)
    : qv::ChildFrame(context.errors, kForm, parent), m_ctx(context), m_clock(clock) {
    createControls();
    // The slots fire on any index change, including changes made in code. Fill code therefore
    // blocks signals and calls the handlers itself through selectEntry.
    connect(m_comboContract, &QComboBox::currentIndexChanged, this, &frmAddOrder::comboContract_Click);
    connect(m_comboOrderType, &QComboBox::currentIndexChanged, this, &frmAddOrder::comboOrderType_Click);
    connect(m_comboBuySell, &QComboBox::currentIndexChanged, this, &frmAddOrder::comboBuySell_Click);
    connect(m_btnSubmit, &QPushButton::clicked, this, &frmAddOrder::btnSubmit_Click);
    connect(m_btnClose, &QPushButton::clicked, this, &frmAddOrder::btnClose_Click);
}

frmAddOrder::~frmAddOrder() {
    Form_Unload();
}

// Every widget is created with this window as parent, so Qt's parent-child ownership deletes them
// with it.
void frmAddOrder::createControls() {
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto list = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(false);
        return c;
    };
    const auto box = [this](const char* name) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(name));
        return t;
    };
    const auto option = [this](const char* name) {
        auto* o = new QRadioButton(this);
        o->setObjectName(QLatin1String(name));
        return o;
    };
    const auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_lblTrade = label("lblTrade");
    m_lblContractCode = label("lblContractCode");
    m_comboContract = list("comboContract");
    m_lblOrderType = label("lblOrderType");
    m_comboOrderType = list("comboOrderType");
    m_lblBuySell = label("lblBuySell");
    m_comboBuySell = list("comboBuySell");
    m_optDO = option("optDO");
    m_optGTF = option("optGTF");
    m_optGTC = option("optGTC");
    m_chkLockOrder = new QCheckBox(this);
    m_chkLockOrder->setObjectName(QStringLiteral("chkLockOrder"));
    m_lblBid = label("lblBid");
    m_lblAsk = label("lblAsk");
    m_lblContractDis = label("lblContractDis");
    m_lblLots = label("lblLots");
    m_txtLots = box("txtLots");
    m_lblRate = label("lblRate");
    m_txtRate = box("txtRate");
    m_lblComparisionAction = label("lblComparisionAction");
    m_lblAdviceRate = label("lblAdviceRate");
    m_lblAskBid = label("lblAskBid");
    m_lblocoRate = label("lblocoRate");
    m_txtocoRate = box("txtocoRate");
    m_lblComparisionOCOAction = label("lblComparisionOCOAction");
    m_lblAdviceOCORate = label("lblAdviceOCORate");
    m_lblOCOAskBid = label("lblOCOAskBid");
    m_lblMessage = label("lblMessage");
    m_btnSubmit = button("btnSubmit");
    m_btnClose = button("btnClose");

    QFont title = font();
    title.setPointSize(12);
    title.setBold(true);
    m_lblTrade->setFont(title);
    QFont bold = font();
    bold.setBold(true);
    // The contract name uses the 12-point title font; the plain bold font is used only by the
    // advice labels below.
    m_lblContractDis->setFont(title);
    m_lblContractDis->setStyleSheet(QStringLiteral("color: rgb(0, 0, 160);"));
    QFont price = font();
    price.setPointSize(13);
    price.setBold(true);
    for (QLabel* l : {m_lblBid, m_lblAsk}) {
        l->setFont(price);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    for (QLabel* l : {m_lblComparisionAction, m_lblAdviceRate, m_lblComparisionOCOAction, m_lblAdviceOCORate})
        l->setFont(bold);
    m_lblComparisionAction->setAlignment(Qt::AlignCenter);
    m_lblComparisionOCOAction->setAlignment(Qt::AlignCenter);
    m_lblMessage->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_lblMessage->setWordWrap(true);
    m_btnClose->setStyleSheet(colourRule("QPushButton", "background-color", kOrange));

    // Tab follows the layout: the left column's fields top to bottom, then the validity and the
    // lock on the right, then the buttons.
    QWidget* const chain[] = {m_comboContract, m_comboOrderType, m_comboBuySell, m_txtLots,
                              m_txtRate,       m_txtocoRate,     m_optDO,        m_optGTF,
                              m_optGTC,        m_chkLockOrder,   m_btnSubmit,    m_btnClose};
    // Starting at 1 links each widget to the one before it: the 12 entries give 11 setTabOrder
    // calls.
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void frmAddOrder::layoutControls() {
    // Rows start 560 twips down and are 440 apart, so row(3) = 560 + 3 * 440 = 1880. Labels sit 40
    // lower to line up with the fields' text. The bid and ask panels sit 20 higher and are 420
    // tall.
    const auto row = [](int index) { return 560 + index * 440; };
    m_lblTrade->setGeometry(twips(kMargin, 80, 3300, 380));
    m_lblContractDis->setGeometry(twips(kRightLeft, 80, 3500, 380));
    m_lblContractCode->setGeometry(twips(kMargin, row(0) + 40, 1500, 285));
    m_comboContract->setGeometry(twips(kFieldLeft, row(0), kFieldWidth, kRowHeight));
    m_lblBid->setGeometry(twips(kRightLeft, row(0) - 20, 1700, 420));
    m_lblAsk->setGeometry(twips(kRightLeft + 1800, row(0) - 20, 1700, 420));
    m_lblOrderType->setGeometry(twips(kMargin, row(1) + 40, 1500, 285));
    m_comboOrderType->setGeometry(twips(kFieldLeft, row(1), kFieldWidth, kRowHeight));
    m_optDO->setGeometry(twips(kRightLeft, row(1), 3500, kRowHeight));
    m_lblBuySell->setGeometry(twips(kMargin, row(2) + 40, 1500, 285));
    m_comboBuySell->setGeometry(twips(kFieldLeft, row(2), kFieldWidth, kRowHeight));
    m_optGTF->setGeometry(twips(kRightLeft, row(2), 3500, kRowHeight));
    m_lblLots->setGeometry(twips(kMargin, row(3) + 40, 1500, 285));
    m_txtLots->setGeometry(twips(kFieldLeft, row(3), kFieldWidth, kRowHeight));
    m_optGTC->setGeometry(twips(kRightLeft, row(3), 3500, kRowHeight));
    // The lock check box shares the GTC option's rectangle. Form_Load hides optGTC, so the check
    // box is the control seen there.
    m_chkLockOrder->setGeometry(twips(kRightLeft, row(3), 3500, kRowHeight));
    m_lblRate->setGeometry(twips(kMargin, row(4) + 40, 1500, 285));
    m_txtRate->setGeometry(twips(kFieldLeft, row(4), kFieldWidth, kRowHeight));
    m_lblComparisionAction->setGeometry(twips(kRightLeft, row(4) + 20, 300, 285));
    m_lblAdviceRate->setGeometry(twips(kRightLeft + 360, row(4) + 20, 1700, 285));
    m_lblAskBid->setGeometry(twips(kRightLeft + 2100, row(4) + 20, 1300, 285));
    m_lblocoRate->setGeometry(twips(kMargin, row(5) + 40, 1500, 285));
    m_txtocoRate->setGeometry(twips(kFieldLeft, row(5), kFieldWidth, kRowHeight));
    m_lblComparisionOCOAction->setGeometry(twips(kRightLeft, row(5) + 20, 300, 285));
    m_lblAdviceOCORate->setGeometry(twips(kRightLeft + 360, row(5) + 20, 1700, 285));
    m_lblOCOAskBid->setGeometry(twips(kRightLeft + 2100, row(5) + 20, 1300, 285));
    m_lblMessage->setGeometry(twips(kMargin, row(6), 7000, 420));
    m_btnSubmit->setGeometry(twips(kMargin, row(7), 1800, 420));
    m_btnClose->setGeometry(twips(5300, row(7), 1800, 420));
}

// Each caption is looked up in the word dictionary by key. The title goes on the widget, on its
// frame and on the heading label.
void frmAddOrder::applyWords() {
    const qv::WordDict& w = m_ctx.words;
    const auto word = [&w](const char* key) { return w.G_ReturnWords(QLatin1String(key)); };
    const QString title = word("G110");
    setWindowTitle(title);
    frameWidget()->setWindowTitle(title);
    m_lblTrade->setText(title);
    m_lblContractCode->setText(word("A047"));
    m_lblOrderType->setText(word("A048"));
    m_lblBuySell->setText(word("A049"));
    m_optDO->setText(word("A050"));
    m_optGTF->setText(word("A051"));
    m_optGTC->setText(word("A052"));
    m_chkLockOrder->setText(word("A053"));
    m_lblLots->setText(word("A041"));
    // The two rate labels get a trailing colon; the other captions are used as returned.
    m_lblRate->setText(word("A054") + QLatin1Char(':'));
    m_lblocoRate->setText(word("A115") + QLatin1Char(':'));
    m_btnSubmit->setText(word("A055"));
    m_btnClose->setText(word("A045"));
}

// m_loaded is set first because Form_Unload does nothing for a window that was never loaded.
void frmAddOrder::Form_Load() {
    m_ctx.errors.guard(form(), [&] {
        m_loaded = true;
        m_ctx.dealing.OrderWindowOpen = true;
        m_updates = qv::UpdateMode::Held;
        applyWords();
        m_optDO->setChecked(true);
        m_optGTC->setVisible(false);
        m_lblocoRate->setVisible(false);
        m_txtocoRate->setVisible(false);
        setFrameIcon(m_ctx.imgFolder);
        QWidget* frame = frameWidget();
        // When the window sits in a separate frame, the flags leave a title bar with a system menu
        // and close box only. The filter lets eventFilter catch that frame's close.
        if (frame != this) {
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            frame->installEventFilter(this);
        }
        placeTwips(kLeft, kTop, kWidth, kHeight);
        // Fixing the frame at its placed size keeps the window from being resized.
        frame->setFixedSize(frame->size());
        m_ctx.market.priceListeners().setListener(qv::PriceSlot::OrderWindow, this);
    });
}

// m_unloaded makes every later call return at once, so the destructor after closeWindow or a frame
// close changes nothing more.
void frmAddOrder::Form_Unload() {
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    auto& listeners = m_ctx.market.priceListeners();
    // The slot is cleared only while it still points here, so another window that registered since
    // keeps its registration.
    if (listeners.listener(qv::PriceSlot::OrderWindow) == this)
        listeners.setListener(qv::PriceSlot::OrderWindow, nullptr);
    m_ctx.dealing.OrderWindowOpen = false;
    m_updates = qv::UpdateMode::Held;
}

bool frmAddOrder::eventFilter(QObject* watched, QEvent* event) {
    // The title bar's close box: the unload rule runs as the window closes.
    if (watched == frameWidget() && event->type() == QEvent::Close)
        Form_Unload();
    // The close is passed on to the base class, so the frame still closes after the unload.
    return qv::ChildFrame::eventFilter(watched, event);
}

// The unload happens immediately. deleteLater defers the frame's deletion until control returns to
// the event loop, so a caller still inside a slot keeps a live object.
void frmAddOrder::closeWindow() {
    Form_Unload();
    QWidget* frame = frameWidget();
    frame->hide();
    frame->deleteLater();
}

const CFxRecord* frmAddOrder::priceRecord() const {
    // The trimmed contract is cleaned and converted to bytes to form RateDict's key; find gives
    // null for a contract without a price.
    return m_ctx.market.RateDict.find(bytes(cleanedText(m_contract)));
}

// Each slot runs its action inside the form's error guard, so errors are reported under this form.
void frmAddOrder::comboContract_Click() {
    m_ctx.errors.guard(form(), [&] { Act_comboContractClick_AddOrder(); });
}

void frmAddOrder::comboOrderType_Click() {
    m_ctx.errors.guard(form(), [&] { Act_comboOrderTypeClick_AddOrder(); });
}

void frmAddOrder::comboBuySell_Click() {
    m_ctx.errors.guard(form(), [&] { Act_comboBuySellClick_AddOrder(); });
}

void frmAddOrder::btnSubmit_Click() {
    m_ctx.errors.guard(form(), [&] { Act_CheckErrorSend_AddOrder(); });
}

void frmAddOrder::btnClose_Click() {
    m_ctx.errors.guard(form(), [&] { closeWindow(); });
}

// ---- Filling ----------------------------------------------------------------------------------

void frmAddOrder::selectEntry(QComboBox* list, int index) {
    {
        // Setting the index with signals blocked, then calling the handler directly, gives exactly
        // one handler run. This holds even when the index does not change, a case in which
        // currentIndexChanged would not fire.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(index);
    }
    if (list == m_comboContract)
        comboContract_Click();
    else if (list == m_comboOrderType)
        comboOrderType_Click();
    else if (list == m_comboBuySell)
        comboBuySell_Click();
}

// Only the contract list gets a selection here, and only when contracts were given. The three
// order types and two sides are left unselected for the caller to choose.
void frmAddOrder::addListEntries(const QStringList& contracts) {
    const qv::WordDict& words = m_ctx.words;
    addEntries(m_comboContract, contracts);
    if (!contracts.isEmpty())
        selectEntry(m_comboContract, 0);
    addEntries(m_comboOrderType,
               {words.G_ReturnWords(QStringLiteral("A116")), words.G_ReturnWords(QStringLiteral("A117")),
                words.G_ReturnWords(QStringLiteral("A118"))});
    addEntries(m_comboBuySell,
               {words.G_ReturnWords(QStringLiteral("C086")), words.G_ReturnWords(QStringLiteral("C087"))});
}

// Each list gets its first entry, side after order type, and the price and advice are shown last
// once all three are set.
void frmAddOrder::fillForNewOrder(const QStringList& contracts) {
    m_openPosition = qv::OpenPositionMode::New;
    addListEntries(contracts);
    selectEntry(m_comboOrderType, 0);
    selectEntry(m_comboBuySell, 0);
    showChosenContract();
}

void frmAddOrder::fillForPosition(double passLots, const QString& passContractFx,
                                  std::optional<qv::Side> passBuySell, const QString& passRefNum) {
    m_openPosition = qv::OpenPositionMode::OnPosition;
    addListEntries({cleanedText(passContractFx)});
    // The order closes the position: it takes the other side.
    selectEntry(m_comboBuySell, passBuySell == qv::Side::Buy ? 1 : 0);
    // These stay disabled so the contract, the closing side and the lock remain as filled for the
    // position.
    m_comboContract->setEnabled(false);
    m_comboBuySell->setEnabled(false);
    m_chkLockOrder->setEnabled(false);
    m_txtLots->setText(qv::shortestText(passLots));
    m_refNum = cleanedText(passRefNum);
    // The position's lots are both typed into the box and kept as the order's upper limit.
    m_refNumLots = passLots;
    // The order type is chosen after the side, so the advice its handler computes already has
    // both.
    selectEntry(m_comboOrderType, 0);
    showChosenContract();
}

void frmAddOrder::showChosenContract() {
    // The trimmed list text becomes the window's contract, which priceRecord and the advice use.
    m_contract = m_comboContract->currentText().trimmed();
    if (const CFxRecord* record = priceRecord()) {
        m_lblBid->setText(qv::shortestText(record->Bid()));
        m_lblAsk->setText(qv::shortestText(record->Ask()));
        m_lblContractDis->setText(m_contract);
        // Updates are allowed only when the contract has a price. Otherwise they stay held and the
        // bid and ask labels keep their text, but the advice still runs.
        m_updates = qv::UpdateMode::Allowed;
    }
    advise();
}
