#include "trading/view_orders_window.h"

#include <QPushButton>

#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/msgbox_window.h"
#include "shell/word_dict.h"
#include "trading/code_words.h"
#include "trading/trading_records.h"
#include "trading/trading_tables.h"

namespace qv {

namespace {

QString optionalDateTime(const std::optional<double>& date) {
    return date ? dateTimeText(*date) : QString();
}

}  // namespace

OrderRowData OrderRowData::fromRecord(const CSTOrderRecord& r) {
    OrderRowData d;
    d.orderNum = r.OrderNum();
    d.contract = r.ContractFx();
    d.side = r.BSCode();
    d.lots = r.Lots();
    d.rate = r.Rate();
    d.orderDate = r.OrderDate();
    d.status = r.OrderStatus();
    d.lock = r.isLockTrade();
    d.expiryMode = r.ExpiryMode();
    d.expiryDate = r.ExpiryDate();
    d.orderType = r.OrderType();
    d.referenceRate = r.ReferenceRate();
    d.acceptedBy = r.AcceptedBy();
    d.priceHitDate = r.PriceHitDate();
    d.creator = r.Creator();
    d.executionRate = r.ExecutionRate();
    d.lastModifiedDate = r.LastModifiedDate();
    d.lastModifiedBy = r.LastModifiedBy();
    d.closePosition = r.ClosingPosition();
    d.ocoOrderNum = r.OCOOrderNum();
    return d;
}

OrderRowData OrderRowData::fromTable(const RecordTable& t, size_t row) {
    using namespace listcell;
    const auto at = [&](OrderField field) -> const FieldValue& { return t.valueAt(row, col(field)); };
    OrderRowData d;
    d.orderNum = integerOf(at(OrderField::OrderNum));
    d.contract = textOf(at(OrderField::ContractFx));
    d.side = textOf(at(OrderField::BuySellCode));
    d.lots = numberOf(at(OrderField::Lots));
    d.rate = numberOf(at(OrderField::Rate));
    d.orderDate = numberOf(at(OrderField::OrderDate));
    d.status = textOf(at(OrderField::OrderStatus));
    d.lock = textOf(at(OrderField::isLockTrade));
    d.expiryMode = textOf(at(OrderField::ExpiryMode));
    d.expiryDate = optionalNumber(at(OrderField::ExpiryDate));
    d.orderType = textOf(at(OrderField::OrderType));
    d.referenceRate = numberOf(at(OrderField::ReferenceRate));
    d.acceptedBy = textOf(at(OrderField::AcceptedBy));
    d.priceHitDate = optionalNumber(at(OrderField::PriceHitDate));
    d.creator = textOf(at(OrderField::Creator));
    d.executionRate = optionalNumber(at(OrderField::ExecutionRate));
    d.lastModifiedDate = numberOf(at(OrderField::LastModifiedDate));
    d.lastModifiedBy = textOf(at(OrderField::LastModifiedBy));
    d.closePosition = textOf(at(OrderField::ClosePositionRefNum));
    d.ocoOrderNum = optionalInteger(at(OrderField::OCOOrderNum));
    return d;
}

void writeOrderRow(Grid& grid, int row, const OrderRowData& d, bool withClosePosition,
                   ContractRateFormat& rates, const ListWindowContext& context) {
    using namespace listcell;
    const WordDict& words = context.words;
    grid.setText(row, OrderCol::OrderNum, QString::number(d.orderNum));
    grid.setText(row, OrderCol::Contract, stored(d.contract));
    grid.setText(row, isBuy(d.side) ? OrderCol::BuyRate : OrderCol::SellRate,
                 rates.format(d.contract, d.rate));
    grid.setText(row, OrderCol::Lots, lotsText(d.lots));
    grid.setText(row, OrderCol::OrderType, CAction::Act_MatchingOrderType_Order(words, d.orderType));
    grid.setText(row, OrderCol::OrderTime, dateTimeText(d.orderDate));
    grid.setText(row, OrderCol::Status, CAction::Act_MatchingOrderStatus_Order(words, d.status));
    grid.setText(row, OrderCol::OCOOrderNum, d.ocoOrderNum ? QString::number(*d.ocoOrderNum) : QString());
    grid.setText(row, OrderCol::Lock, CAction::Act_MatchingIsLock_Both(words, d.lock));
    grid.setText(row, OrderCol::ExpiryType, CAction::Act_MatchingOrderExpiryMode_Order(words, d.expiryMode));
    grid.setText(row, OrderCol::ExpiryTime, optionalDateTime(d.expiryDate));
    // Without the close position column the later columns stand one to the left.
    int col = OrderCol::ClosePosition;
    if (withClosePosition)
        grid.setText(row, col++, clean(d.closePosition));
    grid.setText(row, col++, rates.format(d.contract, d.referenceRate));
    grid.setText(row, col++, decoded(d.acceptedBy, context.codePage));
    grid.setText(row, col++, optionalDateTime(d.priceHitDate));
    grid.setText(row, col++, decoded(d.creator, context.codePage));
    grid.setText(row, col++, d.executionRate ? rates.format(d.contract, *d.executionRate) : QString());
    grid.setText(row, col++, dateTimeText(d.lastModifiedDate));
    grid.setText(row, col, decoded(d.lastModifiedBy, context.codePage));
}

void loadOrderTable(Grid& grid, const RecordTable& table, bool withClosePosition, ContractRateFormat& rates,
                    const ListWindowContext& context, GridRowIndex<int64_t>* index) {
    struct RedrawOn {
        Grid& grid;
        ~RedrawOn() { grid.setRedraw(true); }
    } redrawOn{grid};
    grid.setRedraw(false);
    const size_t count = table.recordCount();
    for (size_t i = 0; i < count; ++i) {
        const OrderRowData order = OrderRowData::fromTable(table, i);
        grid.insertRow(1);
        if (index)
            index->insertTop(order.orderNum);
        writeOrderRow(grid, 1, order, withClosePosition, rates, context);
    }
}

}  // namespace qv

using qv::ErrorScope;

frmViewOrders::frmViewOrders(const qv::ListWindowContext& context, QWidget* parent)
    : ListWindow(context, QStringLiteral("frmViewOrders"), QStringLiteral("gridViewOrders"), parent),
      m_rates(context.errors, context.contracts) {
    m_grid->setCols(qv::OrderCol::Count);
    setGridTop(m_btnClose->height());
    setResizeRule(750);
    qv::TradingTables& tables = m_ctx.tables;
    connect(&tables, &qv::TradingTables::orderAdded, this,
            [this](qv::TradingList list, const CSTOrderRecord& record, qv::RecordOrigin origin) {
        if (list == qv::TradingList::ActiveOrders && origin == qv::RecordOrigin::New)
            Act_AddOneOrderToGrid_ViewOrders(record);
    });
    connect(&tables, &qv::TradingTables::orderStatusChanged, this,
            [this](int32_t orderNum, const std::string& rawStatus) {
        Act_UpdateStatus_Order(orderNum, rawStatus);
    });
    connect(m_grid, &qv::Grid::gridDoubleClicked, this,
            [this](int row, int col) { gridViewOrders_DblClick(row, col); });
}

void frmViewOrders::gridViewOrders_DblClick(int row, int col) {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), [&] { emit orderDoubleClicked(row, col); });
}

void frmViewOrders::Form_Load() {
    m_ctx.errors.guard(ErrorScope::ofForm(formName()), [&] {
        CAction::Act_ClearGrid_All(m_ctx.errors, *m_grid);
        m_rows.clear();
        Act_Init_ViewOrders();
        m_loaded = true;
        Act_LoadOrderToGrid_ViewOrders();
        m_grid->setColWidthTwips(kHiddenColumn, 0);
        loadFrame(kLeft, kTop, kWidth, kHeight);
    });
}

void frmViewOrders::Act_InitTypeOneEnd_ReConnect() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        CAction::Act_ClearGrid_All(m_ctx.errors, *m_grid);
        m_rows.clear();
        m_rates.reset();
        Act_LoadOrderToGrid_ViewOrders();
    });
}

void frmViewOrders::Act_Init_ViewOrders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        setColumnWidths({1100, 1000, 850,  850,  750,  950,  1800, 1400, 1400, 1100,
                         1100, 1800, 1400, 1300, 1100, 1800, 1100, 1300, 1800, 1400});
        setWindowTitle(m_ctx.words.G_ReturnWords(QStringLiteral("G107")));
        m_btnClose->setText(m_ctx.words.G_ReturnWords(QStringLiteral("A045")));
        const QString keys = QStringLiteral("R013, T002, T003, T004, T005, R014, R015,") +
                             QStringLiteral("R016, R191, R192, R019, R020,") +
                             QStringLiteral("R021, R022, R023, R024, R025, R026,") +
                             QStringLiteral("R027, R028");
        initHeader(keys.split(QLatin1Char(',')));
    });
}

void frmViewOrders::Act_LoadOrderToGrid_ViewOrders() {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        qv::loadOrderTable(*m_grid, m_ctx.tables.ActiveOrderTable(), true, m_rates, m_ctx, &m_rows);
    });
}

void frmViewOrders::Act_AddOneOrderToGrid_ViewOrders(const CSTOrderRecord& record) {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        if (m_loaded) {
            m_grid->insertRow(1);
            m_rows.insertTop(record.OrderNum());
            qv::writeOrderRow(*m_grid, 1, qv::OrderRowData::fromRecord(record), true, m_rates, m_ctx);
        }
        const qv::WordDict& w = m_ctx.words;
        const QString body = w.G_ReturnWords(QStringLiteral("M136")) + QLatin1Char(' ') +
                             QString::number(record.OrderNum()) + QLatin1Char(' ') +
                             w.G_ReturnWords(QStringLiteral("M132")) + QStringLiteral("\r\n") +
                             w.G_ReturnWords(QStringLiteral("M133")) + QLatin1Char(' ') +
                             qv::listcell::clean(record.OrderStatus());
        m_ctx.messages.showMessage(qv::noticeText(w, body));
    });
}

void frmViewOrders::Act_UpdateStatus_Order(int32_t orderNum, const std::string& rawStatus) {
    m_ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        const int row = m_rows.rowOf(int64_t{orderNum});
        if (row == 0)
            return;
        m_grid->setText(row, qv::OrderCol::Status,
                        CAction::Act_MatchingOrderStatus_Order(m_ctx.words, rawStatus));
        const qv::WordDict& w = m_ctx.words;
        const QString body = w.G_ReturnWords(QStringLiteral("M135")) + QLatin1Char(' ') +
                             QString::number(orderNum) + QStringLiteral("\r\n") +
                             w.G_ReturnWords(QStringLiteral("M133")) + QLatin1Char(' ') +
                             qv::listcell::clean(rawStatus);
        m_ctx.messages.showMessage(qv::noticeText(w, body));
    });
}
