/*
 * Turns a double click on ticked rows of the open position window into a deal or order window.
 * Each reference is cleaned and looked up in OpenPositionTable. A row still held supplies its
 * contract, side text and absolute lots, which either fill a PriceFeedClick for
 * Dealing::Act_Click_PriceFeed (column 1) or become the arguments of Orders::Act_Init_AddOrder
 * (column 0). One ticked row goes through the single handler; several go through the EX handler,
 * which also sorts them into buy and sell lists.
 */
#include "dealing/liquidation.h"

#include <cmath>
#include <optional>

#include "dealing/dealing.h"
#include "dealing/orders.h"
#include "shell/error_report.h"
#include "trading/list_window_common.h"
#include "trading/trading_tables.h"

namespace qv {

namespace {

QString cleaned(const QString& text) {
    return QString(text).replace(QChar(0), QLatin1Char(' ')).trimmed();
}

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

struct HeldPosition {
    QString contract;
    QString side;     // NULs as blanks, trimmed
    double lots = 0;  // absolute
};

// The position of a reference in OpenPositionTable, or nothing.
std::optional<HeldPosition> heldPosition(const RecordTable& table, const QString& reference) {
    // A reference whose row has gone, for instance a position closed since it was ticked, gives
    // nothing and the caller skips it.
    const std::optional<size_t> slot = table.findKey(refNumKey(reference.toLatin1().toStdString()));
    if (!slot)
        return std::nullopt;
    const auto field = [&](PositionField f) -> const FieldValue& { return table.valueOfSlot(*slot, col(f)); };
    // Lots are made absolute, so a held -3 is offered as 3 to close; the side stays text and is
    // read later by sideFromCode.
    return HeldPosition{cleaned(latin1(listcell::textOf(field(PositionField::ContractFx)))),
                        cleaned(latin1(listcell::textOf(field(PositionField::BuySellCode)))),
                        std::fabs(listcell::numberOf(field(PositionField::Lots)))};
}

bool actionColumn(int col) {
    return col == 0 || col == 1;
}

// The deal window closing a position: the position's contract, lots, side and reference.
PriceFeedClick closingDeal(const HeldPosition& held, const QString& reference) {
    // OnPosition makes Act_Click_PriceFeed take held.contract rather than grid text. The side is
    // empty when the table held neither "B" nor "S".
    PriceFeedClick deal;
    deal.IsOpenPos = OpenPositionMode::OnPosition;
    deal.passOpenPosContract = held.contract;
    deal.passLots = held.lots;
    deal.passBuySellCode = sideFromCode(held.side);
    deal.passRefNum = reference;
    return deal;
}

}  // namespace

void liquidateTicked(Dealing& dealing, Orders& orders, const OpenPositionDoubleClick& click) {
    // With no ticked rows, nothing happens even though a row was double-clicked.
    if (click.tickedReferences.size() > 1)
        CAction::Act_CheckGrid_ViewAllOpenPosEX(dealing, orders, click);
    else if (click.tickedReferences.size() == 1)
        CAction::Act_CheckGrid_ViewAllOpenPos(dealing, orders, click);
}

}  // namespace qv

namespace CAction {

using namespace qv;

// The single case reads the double-clicked row's reference, not the ticked list.
void Act_CheckGrid_ViewAllOpenPos(Dealing& dealing, Orders& orders, const OpenPositionDoubleClick& click) {
    DealWindowContext& ctx = dealing.context();
    ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        if (!actionColumn(click.col))
            return;
        const QString reference = cleaned(click.rowReference);
        const auto held = heldPosition(ctx.tables.OpenPositionTable(), reference);
        if (!held)
            return;
        if (click.col == 1)
            dealing.Act_Click_PriceFeed(QString(), closingDeal(*held, reference));
        else
            orders.Act_Init_AddOrder(OpenPositionMode::OnPosition, held->lots, held->contract,
                                     sideFromCode(held->side), reference);
    });
}

void Act_CheckGrid_ViewAllOpenPosEX(Dealing& dealing, Orders& orders, const OpenPositionDoubleClick& click) {
    DealWindowContext& ctx = dealing.context();
    ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        if (!actionColumn(click.col))
            return;
        RecordTable& table = ctx.tables.OpenPositionTable();
        QStringList buy;
        QStringList sell;
        std::optional<HeldPosition> last;
        // The lists keep the ticked order from the top. A held position with no valid side joins
        // neither list but can still become the fallback.
        for (const QString& ticked : click.tickedReferences) {
            const QString reference = cleaned(ticked);
            const auto held = heldPosition(table, reference);
            if (!held)
                continue;
            const auto side = sideFromCode(held->side);
            if (side == Side::Buy)
                buy << reference;
            else if (side == Side::Sell)
                sell << reference;
            last = held;
        }
        const QString rowReference = cleaned(click.rowReference);
        const auto own = heldPosition(table, rowReference);
        if (click.col == 1) {
            // The double-clicked row's own position, if still held, supplies contract, lots and
            // side; otherwise the last held ticked one does, while the reference passed stays the
            // row's.
            const auto& chosen = own ? own : last;
            if (!chosen)
                return;
            PriceFeedClick deal = closingDeal(*chosen, rowReference);
            deal.open_position_liquidation_mode = LiquidationMode::Multi;
            deal.open_position_buy = buy;
            deal.open_position_sell = sell;
            dealing.Act_Click_PriceFeed(QString(), deal);
        } else if (own) {
            orders.Act_Init_AddOrder(OpenPositionMode::OnPosition, own->lots, own->contract,
                                     sideFromCode(own->side), rowReference);
        }
    });
}

}  // namespace CAction
