// frmTickChart: a live line chart of one contract's bid and ask since the log-on, drawn from the
// tick history on the window's own timer (tmrChart), so a fast market costs the chart one redraw per
// tick of that timer, not one per price. The chart shows at most what the history keeps. One window
// per contract, from the price window's context menu; its close strip closes it. Built only when
// Qt Charts is available (QV_HAVE_CHARTS).
#pragma once

#ifdef QV_HAVE_CHARTS

#include <QString>
#include <QTimer>
#include <cstdint>

#include "shell/child_frame.h"

class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace qv {

class TickHistory;
class WordDict;

class frmTickChart : public ChildFrame {
    Q_OBJECT
public:
    static constexpr int kLeft = 1200;
    static constexpr int kTop = 1200;
    static constexpr int kWidth = 8400;
    static constexpr int kHeight = 4800;
    static constexpr int kRedrawInterval = 500;

    frmTickChart(const TickHistory& history, const WordDict& words, ErrorReporter& errors, QString imgFolder,
                 QString contract, QWidget* parent = nullptr);

    void Form_Load();
    // tmrChart's tick, which tests call directly: the series take the history's ticks when any
    // came since the last redraw.
    void tmrChart_Timer();

    const QString& contract() const { return m_contract; }
    QTimer& tmrChart() { return m_timer; }
    QLineSeries* bidSeries() const { return m_bid; }
    QLineSeries* askSeries() const { return m_ask; }
    QChartView* chartView() const { return m_view; }

private:
    void redraw();

    const TickHistory& m_history;
    const WordDict& m_words;
    QString m_imgFolder;
    QString m_contract;
    std::string m_key;
    QTimer m_timer;
    uint64_t m_drawn = 0;
    QChart* m_chart;
    QChartView* m_view;
    QLineSeries* m_bid;
    QLineSeries* m_ask;
    QDateTimeAxis* m_time;
    QValueAxis* m_rate;
};

}  // namespace qv

#endif  // QV_HAVE_CHARTS
