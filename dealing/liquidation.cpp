#include "dealing/liquidation.h"

#include <cmath>
#include <optional>

#include "dealing/dealing.h"
#include "dealing/orders.h"
#include "shell/error_report.h"
#include "shell/word_dict.h"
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
    const std::optional<size_t> slot = table.findKey(refNumKey(reference.toLatin1().toStdString()));
    if (!slot)
        return std::nullopt;
    const auto field = [&](PositionField f) -> const FieldValue& { return table.valueOfSlot(*slot, col(f)); };
    return HeldPosition{cleaned(latin1(listcell::textOf(field(PositionField::ContractFx)))),
                        cleaned(latin1(listcell::textOf(field(PositionField::BuySellCode)))),
                        std::fabs(listcell::numberOf(field(PositionField::Lots)))};
}

bool actionColumn(int col) {
    return col == 0 || col == 1;
}

void hide(QWidget* control) {
    control->setEnabled(false);
    control->setVisible(false);
}

void show(QWidget* control) {
    control->setEnabled(true);
    control->setVisible(true);
}

}  // namespace

void liquidateTicked(Dealing& dealing, Orders& orders, const OpenPositionDoubleClick& click) {
    if (click.tickedReferences.size() > 1)
        CAction::Act_CheckGrid_ViewAllOpenPosEX(dealing, orders, click);
    else if (click.tickedReferences.size() == 1)
        CAction::Act_CheckGrid_ViewAllOpenPos(dealing, orders, click);
}

}  // namespace qv

namespace CAction {

using namespace qv;

void Act_CheckGrid_ViewAllOpenPos(Dealing& dealing, Orders& orders, const OpenPositionDoubleClick& click) {
    DealWindowContext& ctx = dealing.context();
    ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        if (!actionColumn(click.col))
            return;
        const QString reference = cleaned(click.rowReference);
        const auto held = heldPosition(ctx.tables.OpenPositionTable(), reference);
        if (!held)
            return;
        if (click.col == 1) {
            PriceFeedClick deal;
            deal.IsOpenPos = QStringLiteral("Y");
            deal.passOpenPosContract = held->contract;
            deal.passLots = held->lots;
            deal.passBuySellCode = held->side;
            deal.passRefNum = reference;
            Act_Click_PriceFeed(dealing, QString(), deal);
        } else {
            Act_Init_AddOrder(orders, QStringLiteral("Y"), held->lots, held->contract, held->side, reference);
        }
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
        for (const QString& ticked : click.tickedReferences) {
            const QString reference = cleaned(ticked);
            const auto held = heldPosition(table, reference);
            if (!held)
                continue;
            if (held->side == QLatin1String("B"))
                buy << reference;
            else if (held->side == QLatin1String("S"))
                sell << reference;
            last = held;
        }
        const QString rowReference = cleaned(click.rowReference);
        const auto own = heldPosition(table, rowReference);
        if (click.col == 1) {
            const auto& chosen = own ? own : last;
            if (!chosen)
                return;
            PriceFeedClick deal;
            deal.IsOpenPos = QStringLiteral("Y");
            deal.passOpenPosContract = chosen->contract;
            deal.passLots = chosen->lots;
            deal.passBuySellCode = chosen->side;
            deal.passRefNum = rowReference;
            deal.open_position_liquidation_mode = true;
            deal.open_position_buy = buy;
            deal.open_position_sell = sell;
            Act_Click_PriceFeed(dealing, QString(), deal);
        } else if (own) {
            Act_Init_AddOrder(orders, QStringLiteral("Y"), own->lots, own->contract, own->side, rowReference);
        }
    });
}

void Act_AddTradeFormSetting_ViewAllOpenPos(frmAddTrade& w, const QString& passRefNum, double passLots,
                                            const QString& passBuySellCode, const QString& passContractType,
                                            bool /*multi_liquidation*/) {
    const WordDict& words = w.context().words;
    takeOpenPosition(w, passRefNum, passLots);
    const QString liquidation = words.G_ReturnWords(QStringLiteral("G186"));
    w.lblTitle()->setText(liquidation + QStringLiteral(" (") + words.G_ReturnWords(QStringLiteral("G187")) +
                          QStringLiteral(": ") + cleaned(passRefNum) + QLatin1Char(')'));
    // Only the side that closes the position shows: a sell position is closed by buying, which a
    // contract of type 1 does at the ask.
    const bool typeOne = passContractType.trimmed() == QLatin1String("1");
    const bool buying = cleaned(passBuySellCode) != QLatin1String("B");
    if (buying == typeOne) {
        hide(w.lblBid());
        hide(w.btnBid());
        hide(w.listBid());
    } else {
        hide(w.lblAsk());
        hide(w.btnAsk());
        hide(w.listAsk());
    }
    const int buys = w.lstOpenPositionBuy()->count();
    const int sells = w.lstOpenPositionSell()->count();
    const QString several =
        liquidation + QStringLiteral(" (") + words.G_ReturnWords(QStringLiteral("G188")) + QLatin1Char(')');
    const auto hideLots = [&w] {
        for (QWidget* control : {static_cast<QWidget*>(w.lblLots()), static_cast<QWidget*>(w.txtLots()),
                                 static_cast<QWidget*>(w.lblLockTrade()), static_cast<QWidget*>(w.chkLock())})
            control->setVisible(false);
    };
    if (buys > 0 && sells > 0) {
        w.lblTitle()->setText(several);
        for (QWidget* control : {static_cast<QWidget*>(w.lblBid()), static_cast<QWidget*>(w.lblAsk()),
                                 static_cast<QWidget*>(w.listBid()), static_cast<QWidget*>(w.listAsk())})
            show(control);
        w.btnBid()->setVisible(false);
        w.btnAsk()->setVisible(false);
        hideLots();
        w.btnBuySellLiquidation()->setVisible(true);
    } else if (buys >= 2 || sells >= 2) {
        w.lblTitle()->setText(several);
        hideLots();
    }
}

}  // namespace CAction
