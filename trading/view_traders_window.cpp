#include "trading/view_traders_window.h"

#include <QPushButton>

#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/msgbox_window.h"
#include "shell/word_dict.h"
#include "trading/code_words.h"
#include "trading/trading_records.h"
#include "trading/trading_tables.h"

namespace qv {

TradeRowData TradeRowData::fromRecord(const CSTTradeRecord& r) {
    TradeRowData d;
    d.tradeNum = r.TradeNum();
    d.contract = r.ContractFx();
    d.side = r.BSCode();
    d.lots = r.Lots();
    d.executedLots = r.ExecutedLots();
    d.rate = r.Rate();
    d.entryDate = r.EntryDate();
    d.status = r.TradeStatus();
    d.tradeType = r.TradeType();
    d.tradeDate = r.TradeDate();
    d.valueDate = r.ValueDate();
    d.relatedOrderNum = r.RelatedOrderNum();
    return d;
}

TradeRowData TradeRowData::fromTable(const RecordTable& t, size_t row) {
    using namespace listcell;
    const auto at = [&](TradeField field) -> const FieldValue& { return t.valueAt(row, col(field)); };
    TradeRowData d;
    d.tradeNum = integerOf(at(TradeField::TradeNum));
    d.contract = textOf(at(TradeField::ContractFx));
    d.side = textOf(at(TradeField::BuySellCode));
    d.lots = numberOf(at(TradeField::Lots));
    d.executedLots = numberOf(at(TradeField::ExecuteLots));
    d.rate = numberOf(at(TradeField::Rate));
    d.entryDate = numberOf(at(TradeField::EntryDate));
    d.status = textOf(at(TradeField::TradeStatus));
    d.tradeType = textOf(at(TradeField::TradeType));
    d.tradeDate = numberOf(at(TradeField::TradeDate));
    d.valueDate = numberOf(at(TradeField::ValueDate));
    d.relatedOrderNum = integerOf(at(TradeField::RelatedOrderNum));
    return d;
}

void writeTradeRow(Grid& grid, int row, const TradeRowData& d, ContractRateFormat& rates,
                   const WordDict& words) {
    using namespace listcell;
    grid.setText(row, TradeCol::TradeNum, QString::number(d.tradeNum));
    grid.setText(row, TradeCol::Contract, stored(d.contract));
    grid.setText(row, isBuy(d.side) ? TradeCol::BuyRate : TradeCol::SellRate,
                 rates.format(d.contract, d.rate));
    grid.setText(row, TradeCol::Lots, lotsText(d.lots));
    grid.setText(row, TradeCol::ExecutedLots, lotsText(d.executedLots));
    grid.setText(row, TradeCol::EntryTime, dateTimeText(d.entryDate));
    grid.setText(row, TradeCol::Status, CAction::Act_MatchingTradeStatus_Trade(words, d.status));
    grid.setText(row, TradeCol::TradeType, CAction::Act_MatchingTradeType_Trade(words, d.tradeType));
    grid.setText(row, TradeCol::TradeDate, dateText(d.tradeDate));
    grid.setText(row, TradeCol::ValueDate, dateText(d.valueDate));
    grid.setText(row, TradeCol::RelatedOrder, QString::number(d.relatedOrderNum));
}

void loadTradeTable(Grid& grid, const RecordTable& table, ContractRateFormat& rates, const WordDict& words,
                    GridRowIndex<int64_t>* index) {
    struct RedrawOn {
        Grid& grid;
        ~RedrawOn() { grid.setRedraw(true); }
    } redrawOn{grid};
    grid.setRedraw(false);
    const size_t count = table.recordCount();
    for (size_t i = 0; i < count; ++i) {
        const TradeRowData trade = TradeRowData::fromTable(table, i);
        grid.insertRow(1);
        if (index)
            index->insertTop(trade.tradeNum);
        writeTradeRow(grid, 1, trade, rates, words);
    }
}

}  // namespace qv

using qv::ErrorScope;

frmViewTraders::frmViewTraders(const qv::ListWindowContext& context, QWidget* parent)
    : ListWindow(context, QStringLiteral("frmViewTraders"), QStringLiteral("gridViewTraders"), parent),
      m_rates(context.errors, context.contracts) {
    m_grid->setCols(qv::TradeCol::Count);
    setGridTop(m_btnClose->height());
    setResizeRule(750);
    qv::TradingTables& tables = m_ctx.tables;
    connect(&tables, &qv::TradingTables::tradeAdded, this,
            [this](qv::TradingList list, const CSTTradeRecord& record, qv::RecordOrigin origin) {
        if (list == qv::TradingList::ActiveTrades && origin == qv::RecordOrigin::New)
            Act_AddOneTradeToGrid_ViewTraders(record);
    });
    connect(&tables, &qv::TradingTables::tradeStatusChanged, this,
            [this](int32_t tradeNum, const std::string& rawStatus, double executedLots) {
        Act_UpdateStatus_Trade(tradeNum, rawStatus, executedLots);
    });
}

void frmViewTraders::Form_Load() {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), [&] {
        CAction::Act_ClearGrid_All(m_ctx.errors, *m_grid);
        m_rows.clear();
        Act_Init_ViewTraders();
        m_loaded = true;
        Act_LoadTradeToGrid_ViewTraders();
        loadFrame(kLeft, kTop, kWidth, kHeight);
    });
}

void frmViewTraders::Act_InitTypeOneEnd_ReConnect() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        CAction::Act_ClearGrid_All(m_ctx.errors, *m_grid);
        m_rows.clear();
        m_rates.reset();
        Act_LoadTradeToGrid_ViewTraders();
    });
}

void frmViewTraders::Act_Init_ViewTraders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        setColumnWidths({1500, 1000, 800, 800, 800, 1000, 1800, 1300, 1500, 1200, 1200, 1400});
        setWindowTitle(m_ctx.words.G_ReturnWords(QStringLiteral("G105")));
        m_btnClose->setText(m_ctx.words.G_ReturnWords(QStringLiteral("A045")));
        initHeader(QStringLiteral("T001, T002, T003, T004, T005, T006, T007, T008, T009, T010, T011, T012")
                       .split(QLatin1Char(',')));
    });
}

void frmViewTraders::Act_LoadTradeToGrid_ViewTraders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        qv::loadTradeTable(*m_grid, m_ctx.tables.ActiveTradeTable(), m_rates, m_ctx.words, &m_rows);
    });
}

void frmViewTraders::Act_AddOneTradeToGrid_ViewTraders(const CSTTradeRecord& record) {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        if (m_loaded) {
            m_grid->insertRow(1);
            m_rows.insertTop(record.TradeNum());
            qv::writeTradeRow(*m_grid, 1, qv::TradeRowData::fromRecord(record), m_rates, m_ctx.words);
        }
        const qv::WordDict& w = m_ctx.words;
        const QString body = w.G_ReturnWords(QStringLiteral("M131")) + QLatin1Char(' ') +
                             QString::number(record.TradeNum()) + QLatin1Char(' ') +
                             w.G_ReturnWords(QStringLiteral("M132")) + QStringLiteral("\r\n") +
                             w.G_ReturnWords(QStringLiteral("M133")) + QLatin1Char(' ') +
                             qv::listcell::clean(record.TradeStatus()) + QStringLiteral("  ") +
                             qv::listcell::decoded(qv::cleanText(record.Remarks()), m_ctx.codePage);
        m_ctx.messages.showMessage(qv::noticeText(w, body));
    });
}

void frmViewTraders::Act_UpdateStatus_Trade(int32_t tradeNum, const std::string& rawStatus,
                                            double executedLots) {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        const int row = m_rows.rowOf(int64_t{tradeNum});
        if (row == 0)
            return;
        m_grid->setText(row, qv::TradeCol::Status,
                        CAction::Act_MatchingTradeStatus_Trade(m_ctx.words, rawStatus));
        m_grid->setText(row, qv::TradeCol::ExecutedLots, qv::lotsText(executedLots));
        const qv::WordDict& w = m_ctx.words;
        const QString body = w.G_ReturnWords(QStringLiteral("M134")) + QLatin1Char(' ') +
                             QString::number(tradeNum) + QStringLiteral("\r\n") +
                             w.G_ReturnWords(QStringLiteral("M133")) + QLatin1Char(' ') +
                             qv::listcell::clean(rawStatus);
        m_ctx.messages.showMessage(qv::noticeText(w, body));
    });
}
