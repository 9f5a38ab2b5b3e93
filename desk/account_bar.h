// The account bar: three panels of the main window's status bar beside the connection picture.
// The total floating P&L of the open positions, summed from the figures the open position window
// shows (each rounded as its cell shows it), after the same pass that refreshes that window; the
// connection state; and the heart-beat's round trip in milliseconds. The total is redrawn at most
// four times a second, whatever the pace of prices.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <optional>

#include <QLabel>

class frmMain;

namespace qv {

class Clock;
class RecordTable;
class TradingTables;
class WordDict;
enum class MenuState;

// The sum of the P&L figures of the positions as the open position grid shows them, in cents;
// nothing when no position shows a figure.
std::optional<qint64> shownFloatingPLCents(const RecordTable& positions);
// The total as the grid writes a P&L ("#,###,###,##0.00").
QString floatingPLText(qint64 cents);

class AccountBar : public QObject {
    Q_OBJECT
public:
    static constexpr int kRedrawInterval = 250;
    // Beats sent and not yet answered that are remembered for the round trip.
    static constexpr size_t kBeatsRemembered = 8;

    AccountBar(TradingTables& tables, const WordDict& words, const Clock& clock, QObject* parent = nullptr);

    // Adds the panels to the main window's status bar, left of the connection picture.
    void attach(frmMain& main);

    // A floating P&L pass ran or the positions changed: the total is redrawn at the next tick.
    void positionsChanged();
    // tmrAccountBar's tick, which tests call directly.
    void tmrAccountBar_Timer();

    void setConnectionState(MenuState state);
    void heartBeatSent();
    void heartBeatAnswered();
    // The captions follow the language of the log-on.
    void wordsChanged();

    ~AccountBar() override;

    QLabel* lblFloatingPL() const { return m_pl; }
    QLabel* lblConnection() const { return m_link; }
    QLabel* lblHeartBeat() const { return m_beat; }
    QTimer& tmrAccountBar() { return m_timer; }
    // The last round trip, -1 before the first answer of a connection.
    qint64 roundTripMs() const { return m_roundTrip; }

private:
    QString word(const char* key) const;
    void showConnection();
    void showHeartBeat();

    TradingTables& m_tables;
    const WordDict& m_words;
    const Clock& m_clock;
    QTimer m_timer;
    // The status bar owns the panels once they are attached.
    QPointer<QLabel> m_pl;
    QPointer<QLabel> m_link;
    QPointer<QLabel> m_beat;
    int m_state = 0;
    std::deque<QDateTime> m_beatsOut;
    qint64 m_roundTrip = -1;
};

}  // namespace qv
