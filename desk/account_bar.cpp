/*
 * Keeps three status-bar panels up to date: the floating profit or loss summed from the
 * open-positions table, the connection state, and the heartbeat round trip. Position signals only
 * start a single-shot timer, so a burst of changes costs one redraw after kRedrawInterval. The
 * connection state and the queue of sent beats work together: each answer is matched to the oldest
 * beat still waiting. attach hands the panels to the main window, and the destructor deletes any
 * panel that never got a parent.
 */
#include "desk/account_bar.h"

#include "shell/clock.h"
#include "shell/figure_text.h"
#include "shell/main_window.h"
#include "shell/rate_text.h"
#include "shell/record_table.h"
#include "shell/word_dict.h"
#include "trading/list_window_common.h"
#include "trading/trading_tables.h"

namespace qv {

namespace {

// "-1,234.56" as cents; nothing for an empty text or one too large to count in cents.
std::optional<qint64> centsOf(std::string_view shown) {
    // Every digit is taken wherever it stands, and a '-' anywhere makes the value negative;
    // "-1,234.56" gives the digits 123456 and so -123456.
    qint64 cents = 0;
    bool negative = false;
    bool any = false;
    for (char c : shown) {
        if (c == '-') {
            negative = true;
        } else if (c >= '0' && c <= '9') {
            if (__builtin_mul_overflow(cents, 10, &cents) || __builtin_add_overflow(cents, c - '0', &cents))
                return std::nullopt;
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    return negative ? -cents : cents;
}

}  // namespace

// Each row is formatted as the list shows it before being counted, so the total is the sum of the
// displayed figures rather than of the raw doubles.
std::optional<qint64> shownFloatingPLCents(const RecordTable& positions) {
    const int plColumn = qv::col(qv::PositionField::FloatingPL);
    AmountText text;
    std::optional<qint64> total;
    const size_t count = positions.recordCount();
    for (size_t i = 0; i < count; ++i) {
        text.format(listcell::numberOf(positions.valueAt(i, plColumn)));
        const std::optional<qint64> cents = centsOf(text.view());
        // Rows whose text has no digits are skipped; if no row counts, the total stays empty and
        // the panel shows "-".
        if (!cents)
            continue;
        qint64 sum = total.value_or(0);
        // If the running sum overflows, the whole total is abandoned rather than wrapped.
        if (__builtin_add_overflow(sum, *cents, &sum))
            return std::nullopt;
        total = sum;
    }
    return total;
}

QString floatingPLText(qint64 cents) {
    return amountText(static_cast<double>(cents) / 100.0);
}

AccountBar::AccountBar(TradingTables& tables, const WordDict& words, const Clock& clock, QObject* parent)
    : QObject(parent),
      m_tables(tables),
      m_words(words),
      m_clock(clock),
      m_pl(new QLabel),
      m_link(new QLabel),
      m_beat(new QLabel) {
    m_timer.setObjectName(QStringLiteral("tmrAccountBar"));
    // Single-shot with a fixed interval, so signals arriving while it runs add nothing; this
    // coalesces table changes into one redraw.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kRedrawInterval);
    connect(&m_timer, &QTimer::timeout, this, &AccountBar::tmrAccountBar_Timer);
    m_pl->setObjectName(QStringLiteral("sbrFloatingPL"));
    m_link->setObjectName(QStringLiteral("sbrConnection"));
    m_beat->setObjectName(QStringLiteral("sbrHeartBeat"));
    m_pl->setMinimumWidth(170);
    m_link->setMinimumWidth(90);
    m_beat->setMinimumWidth(110);
    for (QLabel* panel : {m_pl.data(), m_link.data(), m_beat.data()})
        panel->setAlignment(Qt::AlignCenter);

    const auto changed = [this] { positionsChanged(); };
    connect(&tables, &TradingTables::floatingPLRecalculated, this, changed);
    connect(&tables, &TradingTables::positionAdded, this, changed);
    connect(&tables, &TradingTables::positionRemoved, this, changed);
    connect(&tables, &TradingTables::tableEmptied, this, [this](TradingList list) {
        if (list == TradingList::OpenPositions)
            positionsChanged();
    });
    wordsChanged();
}

AccountBar::~AccountBar() {
    for (QLabel* panel : {m_pl.data(), m_link.data(), m_beat.data()}) {
        if (panel && !panel->parent())
            delete panel;
    }
}

void AccountBar::attach(frmMain& main) {
    main.addStatusPanel(m_pl);
    main.addStatusPanel(m_link);
    main.addStatusPanel(m_beat);
}

QString AccountBar::word(const char* key) const {
    return m_words.G_ReturnWords(QLatin1String(key));
}

void AccountBar::positionsChanged() {
    if (!m_timer.isActive())
        m_timer.start();
}

void AccountBar::tmrAccountBar_Timer() {
    // Stopping covers direct calls from wordsChanged, so a pending tick does not redraw a second
    // time.
    m_timer.stop();
    const std::optional<qint64> cents = shownFloatingPLCents(m_tables.OpenPositionTable());
    const QString caption = word("C072") + QStringLiteral(": ");
    if (!cents) {
        m_pl->setText(caption + QStringLiteral("-"));
        m_pl->setStyleSheet(QString());
        return;
    }
    m_pl->setText(caption + floatingPLText(*cents));
    // Red for a loss, green for a profit and the default colour for exactly zero cents.
    m_pl->setStyleSheet(*cents < 0   ? QStringLiteral("color: rgb(192,0,0);")
                        : *cents > 0 ? QStringLiteral("color: rgb(0,128,0);")
                                     : QString());
}

void AccountBar::setConnectionState(MenuState state) {
    m_state = static_cast<int>(state);
    // Leaving Ready forgets unanswered beats, so an answer after a reconnect is never timed
    // against a beat sent before it.
    if (state != MenuState::Ready) {
        m_beatsOut.clear();
        m_roundTrip = -1;
    }
    showConnection();
    showHeartBeat();
}

void AccountBar::heartBeatSent() {
    // At most kBeatsRemembered beats are kept; when the queue is full, the oldest is dropped
    // before the new one is added.
    if (m_beatsOut.size() == kBeatsRemembered)
        m_beatsOut.pop_front();
    m_beatsOut.push_back(m_clock.now());
}

// The server answers the beats in the order they went, so an answer is the oldest one's.
void AccountBar::heartBeatAnswered() {
    if (m_beatsOut.empty())
        return;
    // A negative interval, from a clock that went back, is shown as 0 ms.
    m_roundTrip = std::max<qint64>(0, m_beatsOut.front().msecsTo(m_clock.now()));
    m_beatsOut.pop_front();
    showHeartBeat();
}

void AccountBar::wordsChanged() {
    showConnection();
    showHeartBeat();
    tmrAccountBar_Timer();
}

void AccountBar::showConnection() {
    // m_state indexes this array directly, so it must stay within its four entries.
    static constexpr const char* kKeys[] = {"K014", "K015", "K013", "K016"};
    const auto state = static_cast<MenuState>(m_state);
    m_link->setText(word(kKeys[m_state]));
    m_link->setStyleSheet(state == MenuState::Ready          ? QStringLiteral("color: rgb(0,128,0);")
                          : state == MenuState::Reconnecting ? QStringLiteral("color: rgb(192,0,0);")
                                                             : QString());
}

void AccountBar::showHeartBeat() {
    // A round trip of -1, meaning none is measured yet or it was reset, shows as "-".
    const QString value = m_roundTrip < 0 ? QStringLiteral("-")
                                          : QString::number(m_roundTrip) + QLatin1Char(' ') + word("K018");
    m_beat->setText(word("K017") + QStringLiteral(": ") + value);
}

}  // namespace qv
