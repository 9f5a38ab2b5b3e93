/*
 * Draws one contract's bid and ask as two line series on a shared time axis and value axis,
 * reading the tick history instead of listening to prices. The constructor builds the chart and
 * the timer. Form_Load sets the captions and the place, draws once and starts the timer. Each
 * timer tick then redraws only when the contract's ring has received ticks since the last redraw,
 * which m_drawn records. Every redraw rebuilds both series from all kept ticks and fits both axes
 * to them.
 */
#include "desk/tick_chart_window.h"

#ifdef QV_HAVE_CHARTS

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPushButton>
#include <QValueAxis>
#include <cmath>

#include "desk/tick_history.h"
#include "shell/error_report.h"
#include "shell/word_dict.h"

namespace qv {

namespace {

// Days from the OLE epoch (1899-12-30) to the Unix one.
constexpr double kUnixEpochOle = 25569.0;
constexpr double kMsPerDay = 86400000.0;
// Prices dated outside these years are taken as undated.
constexpr double kFirstOle = 1.0;       // 1899-12-31
constexpr double kLastOle = 2958465.0;  // 9999-12-31

}  // namespace

frmTickChart::frmTickChart(const TickHistory& history, const WordDict& words, ErrorReporter& errors,
                           QString imgFolder, QString contract, QWidget* parent)
    : ChildFrame(errors, QStringLiteral("frmTickChart"), parent),
      m_history(history),
      m_words(words),
      m_imgFolder(std::move(imgFolder)),
      m_contract(std::move(contract)),
      m_key(m_contract.toLatin1().toStdString()),
      m_chart(new QChart),
      m_view(new QChartView(m_chart, this)),
      m_bid(new QLineSeries),
      m_ask(new QLineSeries),
      m_time(new QDateTimeAxis),
      m_rate(new QValueAxis) {
    addCloseStrip();
    m_view->setObjectName(QStringLiteral("chtTicks"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_bid->setObjectName(QStringLiteral("serBid"));
    m_ask->setObjectName(QStringLiteral("serAsk"));
    m_bid->setColor(QColor(255, 128, 0));
    m_ask->setColor(QColor(64, 64, 255));
    m_chart->addSeries(m_bid);
    m_chart->addSeries(m_ask);
    m_time->setFormat(QStringLiteral("hh:mm:ss"));
    m_chart->addAxis(m_time, Qt::AlignBottom);
    m_chart->addAxis(m_rate, Qt::AlignLeft);
    for (QLineSeries* series : {m_bid, m_ask}) {
        series->attachAxis(m_time);
        series->attachAxis(m_rate);
    }
    m_chart->legend()->setAlignment(Qt::AlignTop);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    setStretchRule(m_view, {.heightMargin = 750});

    m_timer.setObjectName(QStringLiteral("tmrChart"));
    m_timer.setInterval(kRedrawInterval);
    connect(&m_timer, &QTimer::timeout, this, &frmTickChart::tmrChart_Timer);
    // The strip closes this window for good: each contract's chart is opened afresh.
    connect(this, &ChildFrame::closedByButton, this, [this] { frameWidget()->deleteLater(); });
}

void frmTickChart::Form_Load() {
    errors().guard(ErrorScope::ofForm(formName()), [&] {
        btnClose()->setText(m_words.G_ReturnWords(QStringLiteral("A045")));
        setWindowTitle(m_words.G_ReturnWords(QStringLiteral("K020")) + QStringLiteral(" - ") + m_contract);
        m_chart->setTitle(m_contract);
        m_bid->setName(m_words.G_ReturnWords(QStringLiteral("P031")));
        m_ask->setName(m_words.G_ReturnWords(QStringLiteral("P032")));
        setFrameIcon(m_imgFolder);
        placeTwips(kLeft, kTop, kWidth, kHeight);
        redraw();
        m_timer.start();
    });
}

void frmTickChart::tmrChart_Timer() {
    errors().guard(ErrorScope::ofForm(formName()), [&] {
        // received keeps counting after the ring is full and starts overwriting, so a full ring
        // still shows that ticks are new: with 40 drawn and 43 received, the chart redraws. Before
        // the contract's first tick there is no ring and nothing is drawn.
        const TickRing* ring = m_history.ticks(m_key);
        if (ring && ring->received() != m_drawn)
            redraw();
    });
}

// The price times are the server's wall-clock times; the time axis shows local times, so they are
// placed at the local time that reads the same. A time that is missing or goes back stays at the
// one before, so the lines only run forward.
void frmTickChart::redraw() {
    const TickRing* ring = m_history.ticks(m_key);
    if (!ring || ring->size() == 0)
        return;
    m_drawn = ring->received();
    // The same offset, taken now, serves every tick. For example, a tick at OLE 45000.5 with the
    // local zone one hour ahead gives (45000.5 − 25569) × 86400000 − 3600000 = 1678878000000 ms.
    const double offsetMs = QDateTime::currentDateTime().offsetFromUtc() * 1000.0;
    QList<QPointF> bids;
    QList<QPointF> asks;
    bids.reserve(static_cast<qsizetype>(ring->size()));
    asks.reserve(static_cast<qsizetype>(ring->size()));
    double last = 0;
    double low = 0;
    double high = 0;
    bool first = true;
    for (size_t i = 0; i < ring->size(); ++i) {
        const TickPoint& tick = ring->at(i);
        double x = last;
        if (std::isfinite(tick.time) && tick.time >= kFirstOle && tick.time <= kLastOle)
            x = std::max(last, (tick.time - kUnixEpochOle) * kMsPerDay - offsetMs);
        // Ticks before the first dated one are dropped, because x is still 0 and they have no time
        // to stand at. A tick with a non-finite bid or ask is dropped wherever it comes and does
        // not move last.
        if (!std::isfinite(tick.bid) || !std::isfinite(tick.ask) || (first && x == 0))
            continue;
        last = x;
        bids.append(QPointF(x, tick.bid));
        asks.append(QPointF(x, tick.ask));
        // The first kept tick seeds low and high, and later ticks widen them, over bid and ask
        // together.
        low = first ? std::min(tick.bid, tick.ask) : std::min({low, tick.bid, tick.ask});
        high = first ? std::max(tick.bid, tick.ask) : std::max({high, tick.bid, tick.ask});
        first = false;
    }
    // The series are replaced before the empty check, so when no tick is drawable they are cleared
    // and the axes keep their last ranges.
    m_bid->replace(bids);
    m_ask->replace(asks);
    if (bids.isEmpty())
        return;
    const double start = bids.front().x();
    // The time axis is at least one second wide, so a single tick, or ticks that all share one
    // time, still give it a span.
    const double end = std::max(bids.back().x(), start + 1000.0);
    m_time->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(start)),
                     QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(end)));
    // The margin is 5% of the price span above and below. With one price only, for example high =
    // low = 1.2345, the span is 0 and the floor of 1.2345 × 1e-5 + 1e-9 ≈ 0.0000123 keeps the
    // range open.
    const double margin = std::max((high - low) * 0.05, std::abs(high) * 1e-5 + 1e-9);
    m_rate->setRange(low - margin, high + margin);
}

}  // namespace qv

#endif  // QV_HAVE_CHARTS
