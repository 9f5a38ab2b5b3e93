// The orders' wiring: the replies 1526 and 1541, the order and confirmation windows with their
// policies, the "Add New Order" command, the active order window's double click that cancels, and
// the open position window's double click that closes positions.
#include "app/terminal.h"
#include "dealing/liquidation.h"
#include "shell/grid_view.h"

namespace qv {

namespace {

// The main window's command: an empty order window.
void mnuAddNewOrder_Click(ErrorReporter& errors, Orders& orders) {
    errors.guard(ErrorScope::ofForm(QStringLiteral("frmMain")),
                 [&] { orders.Act_Init_AddOrder(OpenPositionMode::New); });
}

}  // namespace

void Terminal::wireOrders() {
    m_orders.registerMessages(m_dispatcher);
    m_orders.setWindows({
        [this] { return m_orderWindow.get(); },
        [this]() -> frmAddOrder& { return m_orderWindow.load(); },
        [this]() -> frmAddOrder& { return m_orderWindow.show(); },
        [this] { m_orderWindow.unload(); },
        [this]() -> frmConfirmAddOrder& { return m_confirmWindow.show(); },
        [this] { m_confirmWindow.unload(); },
        [this] { m_main.setMenuEnabled(menu::AddNewOrder, true); },
    });
    QObject::connect(&m_session, &SessionController::initSetting, [this] { m_orders.initSetting(); });

    QObject::connect(&m_main, &frmMain::mnuAddNewOrder_Click,
                     [this] { mnuAddNewOrder_Click(m_errors, m_orders); });

    // The list windows are created when the initial load completes and again after a disconnect;
    // each new one is connected once, when it is first shown.
    const auto listenToActiveOrders = [this] {
        frmViewOrders* list = m_activeOrders.get();
        if (!list || list == m_cancelClickSource)
            return;
        m_cancelClickSource = list;
        QObject::connect(list, &frmViewOrders::orderDoubleClicked, list,
                         [this](int, int col, std::optional<int32_t> orderNumber) {
            CAction::Act_CancelOrder_frmViewOrders(m_orders, orderNumber, col);
        });
    };
    QObject::connect(&m_session, &SessionController::showActiveOrders, listenToActiveOrders);
    QObject::connect(&m_main, &frmMain::mnuActiveOrder_Click, listenToActiveOrders);

    const auto listenToOpenPositions = [this] {
        frmViewAllOpenPos* list = m_openPositions.get();
        if (!list || list == m_liquidationSource)
            return;
        m_liquidationSource = list;
        QObject::connect(list, &frmViewAllOpenPos::tickedPositionDoubleClicked, list,
                         [this, list](int row, int col, const QStringList& ticked) {
            liquidateTicked(m_dealing, m_orders, {col, list->referenceOfRow(row), ticked});
        });
    };
    QObject::connect(&m_session, &SessionController::showOpenPositions, listenToOpenPositions);
    QObject::connect(&m_main, &frmMain::mnuOpenPos_Click, listenToOpenPositions);

    // The order window goes with a lost connection, the reload and the disconnect; so does a
    // confirmation, whose order list is emptied by the lost connection.
    m_windows.add(m_orderWindow, {.unloadOnConnectionLost = true});
    m_windows.add(m_confirmWindow, {.unloadOnConnectionLost = true});
}

}  // namespace qv
