// frmRateMonNewVersion, a rate tile: one contract's live price as a sell panel and a buy panel, each
// with the price split into a small head and a big tail (the pips), the high and the low, and a lots
// box; a double click on a panel asks for the deal window with those lots. The rate monitor creates
// one tile per contract when its list loads and passes every price update on to it. An update
// changes the tile's texts, kept as bytes; the labels are told on the monitor's refresh tick, and
// only those whose text or colour changed, so a tile repaints only what moved and at most once a tick.
#pragma once

#include <QColor>
#include <QString>
#include <string>
#include <string_view>

#include "market/contract_status.h"
#include "shell/child_frame.h"
#include "shell/routine_name.h"

class CContractInfo;
class CFxRecord;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace qv {

// The tile's captions in the terminal's language; the defaults are the design captions.
struct TileWords {
    QString lots = QStringLiteral("Lots");
    QString sell = QStringLiteral("Sell");
    QString buy = QStringLiteral("Buy");
    QString high = QStringLiteral("High");
    QString low = QStringLiteral("Low");
};

// How a price text is split for a panel: the head is all but the last two characters of a text as
// long as the bid text (bidLength), the tail the last two characters. Both sides use the bid's
// length, so an ask one character longer loses its point ("100.02" with bid "99.98": "100" "02").
std::string_view priceHead(std::string_view text, size_t bidLength);
std::string_view priceTail(std::string_view text);

// The heads and tails of both panels. buyShowsAsk: the buy panel shows the ask and the sell panel
// the bid (the contract's notation code is its trading currency); otherwise the other way round.
struct TilePanels {
    std::string_view sellHead, sellTail, buyHead, buyTail;
};
TilePanels splitPanels(std::string_view bidText, std::string_view askText, bool buyShowsAsk);

// Whether the contract's buy panel shows the ask: its notation code equals its trading currency.
// A contract missing from the contract list buys at the ask, as most quotes do.
bool buyShowsAsk(const CContractInfo* contract);

// "1.2345/48": the bid text, "/" and the last two characters of the ask text.
std::string highLowText(std::string_view bidText, std::string_view askText);

// A label's text, kept as bytes so an unchanged price costs one comparison and no conversion. The
// label is told only by show(), and only when the text changed since.
class ShownText {
public:
    explicit ShownText(QLabel* label = nullptr) : m_label(label) {}
    QLabel* label() const { return m_label; }
    std::string_view text() const { return m_text; }
    // Returns whether the text changed.
    bool set(std::string_view text) {
        if (text == m_text)
            return false;
        m_text.assign(text);
        m_pending = true;
        return true;
    }
    void show();

private:
    QLabel* m_label;
    std::string m_text;
    bool m_pending = false;
};

}  // namespace qv

class frmRateMonNewVersion : public qv::ChildFrame, public qv::ContractStatusTile {
    Q_OBJECT
public:
    // The window's outer size, in twips.
    static constexpr int kWidth = 2565;
    static constexpr int kHeight = 2625;

    static inline const QColor kFallColor{255, 0, 0};
    static inline const QColor kRiseColor{0, 160, 0};
    static inline const QColor kSellBack{255, 192, 192};
    static inline const QColor kBuyBack{192, 255, 255};
    static inline const QColor kContractBack{192, 192, 192};

    explicit frmRateMonNewVersion(qv::ErrorReporter& errors, QWidget* parent = nullptr);

    // The captions, and the words the panel titles start with (before fill).
    void setWords(const qv::TileWords& words);

    // CreateRateTile's filling from the snapshot record and the contract (null when unknown): the
    // code, the bid and ask, high and low, heads and tails, and the panel titles. Each part after the
    // prices is tried on its own: one that fails is skipped.
    void fill(std::string_view code, const CFxRecord& record, const CContractInfo* contract);

    // UpdateRateMon for this tile. bidText and askText are the received rates in the contract's
    // format, decimals the contract's rate decimals. Returns whether a text or the colour changed,
    // which refresh() then shows. Faults propagate to the caller, which logs them.
    bool UpdateRateMon(const CFxRecord& received, std::string_view bidText, std::string_view askText,
                       int decimals);
    // Tells the labels what changed since the last refresh.
    void refresh();
    // Whether the tile waits for a refresh (kept by the monitor that queues it).
    bool queued = false;

    QString contractCode() const;
    // The colour of the hidden bid and ask labels: red after a fall or no change, green after a rise.
    QColor bidAskColor() const;
    // The texts as they stand, shown or not yet.
    std::string_view bidText() const { return m_bid.text(); }
    std::string_view buyTailText() const { return m_buyTail.text(); }

    // ContractStatusTile.
    void setContractLabelColor(const QColor& color) override;
    void setDealFramesEnabled(bool enabled) override;

    QLineEdit* txtLots() const { return m_txtLots; }
    QFrame* frameSell() const { return m_frameSell; }
    QFrame* frameBuy() const { return m_frameBuy; }

    // The double clicks of the two panels.
    void cmdSell_Click();
    void pressBuy();

signals:
    // A panel was double-clicked with a number in the lots box: the deal window should open on the
    // tile's contract with these lots; it chooses the side itself.
    void dealRequested(const QString& contract, double lots);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void layoutControls() override;

private:
    enum class Tint { None, Fall, Rise };

    QLabel* addLabel(QWidget* parent, const char* name, const QString& text, double points, bool bold,
                     Qt::Alignment alignment);
    bool setPanels(std::string_view bidText, std::string_view askText);
    bool setHighLow(qv::ShownText& label, double bid, double ask, int decimals);
    void applyStatus(std::string_view status);
    // Opens a deal on the tile's contract and lots; a fault is logged as the caller's.
    void openDeal(qv::SourceLocation caller = qv::SourceLocation::current());

    QLabel* m_lblContract;
    QFrame* m_frame1;
    QLineEdit* m_txtLots;
    QFrame* m_frameSell;
    QFrame* m_frameBuy;
    QLabel* m_lblSell;
    QLabel* m_lblBuy;
    QGroupBox* m_frame2;
    QGroupBox* m_frame3;
    qv::TileWords m_words;
    qv::ShownText m_sellHead, m_sellTail, m_buyHead, m_buyTail;
    qv::ShownText m_high, m_low;
    qv::ShownText m_bid, m_ask;
    // The number lblBid shows, read once whenever its text changes.
    double m_shownBid = 0;
    bool m_buyShowsAsk = true;
    Tint m_tint = Tint::None;
    Tint m_shownTint = Tint::None;
    char m_status = 0;
    // The high and low rates last formatted: most updates carry the same ones.
    double m_highBid = -2, m_highAsk = -2, m_lowBid = -2, m_lowAsk = -2;
};
