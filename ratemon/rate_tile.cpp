/*
 * Implements the rate tile and the text helpers it shares. The monitor fills a new tile once from
 * the snapshot record (fill); each later price reaches UpdateRateMon, which stores the new texts
 * in ShownText members as bytes and reports whether anything changed. refresh() then pushes only
 * the pending texts and a changed tint to the labels, so setting and showing are separate steps.
 * splitPanels divides bid and ask into the head and tail each panel shows. A double click on a
 * panel, or on any label inside it, reaches eventFilter and ends in openDeal, which emits
 * dealRequested under the error reporter's guard.
 */
#include "ratemon/rate_tile.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <charconv>
#include <cmath>
#include <limits>

#include "market/contract_info.h"
#include "market/fixed_text.h"
#include "market/fx_record.h"
#include "shell/error_report.h"
#include "shell/rate_text.h"
#include "shell/units.h"

namespace qv {

// Cuts the text at the bid's length less two, so both panels end their heads at the same place; a
// bid of two characters or fewer gives an empty head. Example: "1.2345" with bidLength 6 gives
// "1.23".
std::string_view priceHead(std::string_view text, size_t bidLength) {
    return text.substr(0, bidLength > 2 ? bidLength - 2 : 0);
}

// A text of two characters or fewer is its own tail. Example: "1.2345" gives "45".
std::string_view priceTail(std::string_view text) {
    return text.size() > 2 ? text.substr(text.size() - 2) : text;
}

// Example: bid "1.2345", ask "1.2348", buyShowsAsk true: sell shows "1.23" "45", buy shows "1.23"
// "48"; with false the two panels swap their sources.
TilePanels splitPanels(std::string_view bidText, std::string_view askText, bool buyShowsAsk) {
    const size_t length = bidText.size();
    const std::string_view buy = buyShowsAsk ? askText : bidText;
    const std::string_view sell = buyShowsAsk ? bidText : askText;
    return {priceHead(sell, length), priceTail(sell), priceHead(buy, length), priceTail(buy)};
}

// Compares the cleaned notation code with the cleaned trading currency; a null contract takes the
// ask side.
bool buyShowsAsk(const CContractInfo* contract) {
    if (!contract)
        return true;
    return CleanText<8>(contract->RateDisplayNotationCode()).view() ==
           CleanText<1>(contract->TradingCCY()).view();
}

// Example: "1.2345" and "1.2348" give "1.2345/48". setHighLow builds the same text in a stack
// buffer instead.
std::string highLowText(std::string_view bidText, std::string_view askText) {
    std::string text(bidText);
    text += '/';
    text += priceTail(askText);
    return text;
}

// Clears the pending flag even without a label, so a text is handed over once; bytes are read as
// Latin-1.
void ShownText::show() {
    if (!m_pending)
        return;
    m_pending = false;
    if (m_label)
        m_label->setText(QString::fromLatin1(m_text.data(), static_cast<qsizetype>(m_text.size())));
}

}  // namespace qv

namespace {

using qv::ShownText;

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

// The number a label's text shows; not a number when the text is none.
double numberIn(std::string_view text) {
    // The whole text must parse: "1.2x" or an empty text gives NaN. A NaN shown bid makes the next
    // comparison in UpdateRateMon false, so that update tints as a rise.
    double value = kNoNumber;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : kNoNumber;
}

QFont arial(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Child widgets paint their Window colour only with auto-fill on, so the palette alone would not
// show.
void setBackground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setForeground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A panel title that is wider than its panel ("Sell  EUR" at 14.25 points) steps its font down until
// it fits, so the currency stays readable.
void fitTitle(QLabel* title) {
    QFont font = title->font();
    // Restarts at 14.25 on each call, so a title that got shorter grows back. Sizes step 14.25,
    // 13.5 … 7.5; if none fits within the width less 2, the title keeps 7.5.
    for (double points = 14.25; points >= 7; points -= 0.75) {
        font.setPointSizeF(points);
        if (QFontMetrics(font).horizontalAdvance(title->text()) <= title->width() - 2)
            break;
    }
    title->setFont(font);
}

// The layout, in pixels of the tile's client area (about 163 x 150 inside the sub-window frame).
constexpr int kContractHeight = 26;
constexpr int kLotsHeight = 24;
constexpr int kPanelHeight = 58;
constexpr int kTailWidth = 30;

}  // namespace

// The tile's client area: every label is created here before the filters are installed, then sized
// from twips and laid out.
frmRateMonNewVersion::frmRateMonNewVersion(qv::ErrorReporter& errors, QWidget* parent)
    : ChildFrame(errors, QStringLiteral("frmRateMonNewVersion"), parent) {
    setBackground(this, palette().color(QPalette::Base));

    m_lblContract =
        addLabel(this, "lblContract", QString(), 15.75, true, Qt::AlignHCenter | Qt::AlignVCenter);
    setBackground(m_lblContract, kContractBack);

    m_frame1 = new QFrame(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    setBackground(m_frame1, Qt::white);
    addLabel(m_frame1, "Label2", QStringLiteral("Lots"), 14.25, false, Qt::AlignLeft | Qt::AlignVCenter);
    m_txtLots = new QLineEdit(m_frame1);
    m_txtLots->setObjectName(QStringLiteral("txtLots"));
    m_txtLots->setFont(arial(9, false));

    // Each panel filters its own events so a double click on its empty area reaches eventFilter.
    const auto panel = [this](const char* name, const QColor& back) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QLatin1String(name));
        frame->setFrameShape(QFrame::Box);
        setBackground(frame, back);
        frame->installEventFilter(this);
        return frame;
    };
    m_frameSell = panel("frameSell", kSellBack);
    m_frameBuy = panel("frameBuy", kBuyBack);
    m_lblSell = addLabel(m_frameSell, "lblSell", QStringLiteral("Sell"), 14.25, true, Qt::AlignCenter);
    m_lblBuy = addLabel(m_frameBuy, "lblBuy", QStringLiteral("Buy"), 14.25, true, Qt::AlignCenter);
    const Qt::Alignment headAlign = Qt::AlignRight | Qt::AlignBottom;
    const Qt::Alignment tailAlign = Qt::AlignLeft | Qt::AlignBottom;
    m_sellHead = ShownText(addLabel(m_frameSell, "lblSellHead", QString(), 9, true, headAlign));
    m_sellTail = ShownText(addLabel(m_frameSell, "lblSelltail", QString(), 14.25, true, tailAlign));
    m_buyHead = ShownText(addLabel(m_frameBuy, "lblBuyHead", QString(), 9, true, headAlign));
    m_buyTail = ShownText(addLabel(m_frameBuy, "lblBuyTail", QString(), 14.25, true, tailAlign));
    // Runs after every panel label exists; a label added later would swallow double clicks without
    // forwarding them.
    for (QLabel* label : m_frameSell->findChildren<QLabel*>())
        label->installEventFilter(this);
    for (QLabel* label : m_frameBuy->findChildren<QLabel*>())
        label->installEventFilter(this);

    const auto box = [this](const char* name, const QString& title) {
        auto* frame = new QGroupBox(title, this);
        frame->setObjectName(QLatin1String(name));
        frame->setFont(arial(8.25, true));
        setForeground(frame, QColor(64, 64, 64));
        return frame;
    };
    m_frame2 = box("Frame2", QStringLiteral("High"));
    m_frame3 = box("Frame3", QStringLiteral("Low"));
    m_high =
        ShownText(addLabel(m_frame2, "lblHigh", QString(), 9.75, true, Qt::AlignRight | Qt::AlignVCenter));
    m_low = ShownText(addLabel(m_frame3, "lblLow", QString(), 9.75, true, Qt::AlignRight | Qt::AlignVCenter));

    // These stay hidden but hold the bid and ask texts and carry the tint that bidAskColor reads.
    m_bid = ShownText(addLabel(this, "lblBid", QString(), 9, false, Qt::AlignLeft));
    m_ask = ShownText(addLabel(this, "lblAsk", QString(), 9, false, Qt::AlignLeft));
    m_bid.label()->hide();
    m_ask.label()->hide();

    resize(qv::twipsToPixels(kWidth, kHeight));
    layoutControls();
}

// fill builds the currency titles from these words, so calling this after fill replaces those
// titles with the bare words.
void frmRateMonNewVersion::setWords(const qv::TileWords& words) {
    m_words = words;
    m_frame1->findChild<QLabel*>(QStringLiteral("Label2"))->setText(words.lots);
    m_lblSell->setText(words.sell);
    m_lblBuy->setText(words.buy);
    m_frame2->setTitle(words.high);
    m_frame3->setTitle(words.low);
}

QLabel* frmRateMonNewVersion::addLabel(QWidget* parent, const char* name, const QString& text, double points,
                                       bool bold, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(arial(points, bold));
    label->setAlignment(alignment);
    return label;
}

// Example for width 163, height 150: half 81; contract row 0–26, lots row 26–50, panels at y 52
// (sell 81 wide, buy 82) to 110, boxes at y 112 with height max(34, 38) = 38. In the sell panel
// tailX = 81 − 30 − 4 = 47.
void frmRateMonNewVersion::layoutControls() {
    const int w = width();
    const int half = w / 2;
    int y = 0;
    m_lblContract->setGeometry(0, y, w, kContractHeight);
    y += kContractHeight;

    m_frame1->setGeometry(0, y, w, kLotsHeight);
    m_frame1->findChild<QLabel*>(QStringLiteral("Label2"))->setGeometry(4, 0, 56, kLotsHeight);
    m_txtLots->setGeometry(60, 2, w - 64, kLotsHeight - 4);
    y += kLotsHeight + 2;

    for (QFrame* frame : {m_frameSell, m_frameBuy}) {
        const int x = frame == m_frameSell ? 0 : half;
        const int pw = frame == m_frameSell ? half : w - half;
        frame->setGeometry(x, y, pw, kPanelHeight);
        QLabel* title = frame == m_frameSell ? m_lblSell : m_lblBuy;
        title->setGeometry(2, 2, pw - 4, 22);
        fitTitle(title);
        QLabel* head = (frame == m_frameSell ? m_sellHead : m_buyHead).label();
        QLabel* tail = (frame == m_frameSell ? m_sellTail : m_buyTail).label();
        const int tailX = pw - kTailWidth - 4;
        head->setGeometry(2, 26, tailX - 2, 24);
        tail->setGeometry(tailX, 24, kTailWidth, 28);
    }
    y += kPanelHeight + 2;

    const int boxHeight = qMax(34, height() - y);
    m_frame2->setGeometry(0, y, half, boxHeight);
    m_frame3->setGeometry(half, y, w - half, boxHeight);
    m_high.label()->setGeometry(4, 14, half - 8, boxHeight - 16);
    m_low.label()->setGeometry(4, 14, w - half - 8, boxHeight - 16);
}

// The caption and the contract label both take the code. The texts are set and refresh shows them
// at once, so a new tile is complete before any tick; m_status starts as the status's first
// character, or 0 when it is empty.
void frmRateMonNewVersion::fill(std::string_view code, const CFxRecord& record,
                                const CContractInfo* contract) {
    const QString caption = latin1(code);
    setWindowTitle(caption);
    m_lblContract->setText(caption);

    const int decimals = record.PriceDecimalPlace();
    qv::RateText bid;
    qv::RateText ask;
    bid.format(record.Bid(), decimals);
    ask.format(record.Ask(), decimals);
    m_bid.set(bid.view());
    m_ask.set(ask.view());
    m_shownBid = numberIn(bid.view());
    setHighLow(m_high, record.HighBid(), record.HighAsk(), decimals);
    setHighLow(m_low, record.LowBid(), record.LowAsk(), decimals);
    m_buyShowsAsk = qv::buyShowsAsk(contract);
    setPanels(bid.view(), ask.view());
    m_status = record.ActiveOrSuspend().empty() ? 0 : record.ActiveOrSuspend().front();
    refresh();

    // The panel titles name the trading currency: "Buy  " and "Sell  " with CCY1 for a trading
    // currency of 1, CCY2 for 2; the design captions stay otherwise.
    if (!contract)
        return;
    // Only trading currency "1" or "2" picks a currency; any other value leaves the titles as the
    // words give them.
    const auto trading = qv::CleanText<1>(contract->TradingCCY());
    std::string_view currency;
    if (trading.view() == "1")
        currency = contract->CCY1();
    else if (trading.view() == "2")
        currency = contract->CCY2();
    else
        return;
    const QString name = latin1(qv::CleanText<10>(currency).view());
    m_lblBuy->setText(m_words.buy + QStringLiteral("  ") + name);
    m_lblSell->setText(m_words.sell + QStringLiteral("  ") + name);
    fitTitle(m_lblBuy);
    fitTitle(m_lblSell);
}

// The tint compares the new bid with the number last shown, before that number is replaced.
// Example: shown 1.2345, received 1.2346 gives Rise; 1.2345 again gives Fall. A negative price
// leaves its text as it was.
bool frmRateMonNewVersion::UpdateRateMon(const CFxRecord& received, std::string_view bidText,
                                         std::string_view askText, int decimals) {
    // The shown bid at or above the new one reads as a fall (also when they are equal).
    const Tint tint = m_shownBid >= received.Bid() ? Tint::Fall : Tint::Rise;
    bool changed = tint != m_tint;
    m_tint = tint;
    const bool bidGood = received.Bid() >= 0;
    const bool askGood = received.Ask() >= 0;
    if (bidGood && m_bid.set(bidText)) {
        m_shownBid = numberIn(bidText);
        changed = true;
    }
    if (askGood)
        changed |= m_ask.set(askText);
    if (received.HighBid() >= 0 && received.HighAsk() >= 0)
        changed |= setHighLow(m_high, received.HighBid(), received.HighAsk(), decimals);
    if (received.LowBid() >= 0 && received.LowAsk() >= 0)
        changed |= setHighLow(m_low, received.LowBid(), received.LowAsk(), decimals);
    // Heads and tails change together, and only from two good prices: a head refreshed from a
    // missing ask, beside the tail of the last good one, would show a price that never was.
    if (bidGood && askGood)
        changed |= setPanels(bidText, askText);
    // A status whose first character differs is applied at once and does not count as a change for
    // the refresh.
    const std::string_view status = received.ActiveOrSuspend();
    if (!status.empty() && status.front() != m_status)
        applyStatus(status);
    return changed;
}

// Tint starts as None on both sides, so the first Fall or Rise always colours the labels.
void frmRateMonNewVersion::refresh() {
    for (qv::ShownText* text :
         {&m_sellHead, &m_sellTail, &m_buyHead, &m_buyTail, &m_high, &m_low, &m_bid, &m_ask})
        text->show();
    if (m_tint != m_shownTint) {
        m_shownTint = m_tint;
        const QColor& color = m_tint == Tint::Rise ? kRiseColor : kFallColor;
        setForeground(m_bid.label(), color);
        setForeground(m_ask.label(), color);
    }
}

// The |= keeps all four sets running even after one reports a change, so no panel text is left
// stale.
bool frmRateMonNewVersion::setPanels(std::string_view bidText, std::string_view askText) {
    const qv::TilePanels panels = qv::splitPanels(bidText, askText, m_buyShowsAsk);
    bool changed = m_sellHead.set(panels.sellHead);
    changed |= m_sellTail.set(panels.sellTail);
    changed |= m_buyHead.set(panels.buyHead);
    changed |= m_buyTail.set(panels.buyTail);
    return changed;
}

// The cached pair is picked by the label's address: m_high uses the high pair, any other label the
// low pair. The initial −2 values ensure the first non-negative prices are formatted.
bool frmRateMonNewVersion::setHighLow(ShownText& label, double bid, double ask, int decimals) {
    double& lastBid = &label == &m_high ? m_highBid : m_lowBid;
    double& lastAsk = &label == &m_high ? m_highAsk : m_lowAsk;
    if (bid == lastBid && ask == lastAsk)
        return false;
    lastBid = bid;
    lastAsk = ask;
    qv::RateText bidText;
    qv::RateText askText;
    bidText.format(bid, decimals);
    askText.format(ask, decimals);
    // Built in place: this runs on the price path.
    char text[2 * 352];
    // Example: high bid 1.2350, high ask 1.2353 give "1.2350/53".
    const std::string_view b = bidText.view();
    const std::string_view a = qv::priceTail(askText.view());
    size_t n = 0;
    for (const char c : b)
        text[n++] = c;
    text[n++] = '/';
    for (const char c : a)
        text[n++] = c;
    return label.set(std::string_view(text, n));
}

QColor frmRateMonNewVersion::bidAskColor() const {
    return m_bid.label()->palette().color(QPalette::WindowText);
}

QString frmRateMonNewVersion::contractCode() const {
    return m_lblContract->text();
}

// Storing the first character first keeps a repeated status from being applied twice; the lookup
// handed over returns this tile for any code.
void frmRateMonNewVersion::applyStatus(std::string_view status) {
    m_status = status.front();
    CMsgHandler::ChangeContractStatus([this](std::string_view) -> qv::ContractStatusTile* { return this; },
                                      m_lblContract->text().toLatin1().toStdString(), status);
}

void frmRateMonNewVersion::setContractLabelColor(const QColor& color) {
    setForeground(m_lblContract, color);
}

void frmRateMonNewVersion::setDealFramesEnabled(bool enabled) {
    m_frameBuy->setEnabled(enabled);
    m_frameSell->setEnabled(enabled);
}

// Only double clicks are taken; every other event goes to ChildFrame unchanged.
bool frmRateMonNewVersion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick)
        return ChildFrame::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // A disabled panel (a suspended contract) does not react, though its filter still sees the event.
    if (!widget || !widget->isEnabled())
        return ChildFrame::eventFilter(watched, event);
    // A child label counts as its panel through its parent, so a click on a head or tail opens the
    // deal too. Returning true consumes the event.
    if (widget == m_frameSell || (widget && widget->parentWidget() == m_frameSell)) {
        cmdSell_Click();
        return true;
    }
    if (widget == m_frameBuy || (widget && widget->parentWidget() == m_frameBuy)) {
        pressBuy();
        return true;
    }
    return ChildFrame::eventFilter(watched, event);
}

// Sell and buy both open the same deal request.
void frmRateMonNewVersion::cmdSell_Click() {
    openDeal();
}

void frmRateMonNewVersion::pressBuy() {
    openDeal();
}

// Both panels do the same: the deal window chooses the side itself. Lots that are no number do
// nothing.
void frmRateMonNewVersion::openDeal(qv::SourceLocation caller) {
    // Empty text, "abc", "inf" and "nan" emit nothing; " 0.5 " is trimmed and emits 0.5. A fault
    // thrown inside is logged by guardToLog under the form's name and the caller's location.
    const auto open = [&] {
        bool number = false;
        const double lots = m_txtLots->text().trimmed().toDouble(&number);
        if (!number || !std::isfinite(lots))
            return;
        emit dealRequested(m_lblContract->text(), lots);
    };
    errors().guardToLog(formName(), open, caller);
}
