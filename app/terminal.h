// The composition root: one Terminal holds one instance of every owner of the program (files,
// clock, message boxes, error reporting, words, session state, dispatcher, framer, socket, main
// window, dialogs, session) and wires them together in its constructor. terminal.cpp wires the
// session and the main window; each subsystem wires itself in its own file (wire_market.cpp,
// wire_trading.cpp, ...): its message handlers, its subscriptions to the session's hooks, its menu
// commands, and its child windows, each registered once in m_windows with its WindowPolicy.
#pragma once

#include <QString>
#include <memory>

#include "app/child_window.h"
#include "dealing/dealing.h"
#include "dealing/orders.h"
#include "enquiry/client_enquiry_window.h"
#include "enquiry/enquiry_tables.h"
#include "market/market_data.h"
#include "market/price_feed_window.h"
#include "protocol/dispatch.h"
#include "protocol/framer.h"
#include "ratemon/rate_mon_list.h"
#include "ratemon/rate_monitor.h"
#include "session/client_socket.h"
#include "session/config_dialog.h"
#include "session/connection_settings.h"
#include "session/login_dialog.h"
#include "session/session_controller.h"
#include "session/session_state.h"
#include "session/replay_socket.h"
#include "session/wire_trace_file.h"
#include "shell/accessible_names.h"
#include "shell/clock.h"
#include "shell/error_log.h"
#include "shell/error_report.h"
#include "shell/image_list.h"
#include "shell/loading_window.h"
#include "shell/main_window.h"
#include "shell/qt_message_box.h"
#include "shell/msgbox_window.h"
#include "shell/program_folder.h"
#include "shell/word_dict.h"
#include "trading/floating_pl_driver.h"
#include "trading/list_window_common.h"
#include "trading/record_sets.h"
#include "trading/trading_notices.h"
#include "trading/trading_tables.h"
#include "trading/view_all_open_pos_window.h"
#include "trading/view_inactive_orders_window.h"
#include "trading/view_inactive_traders_window.h"
#include "trading/view_orders_window.h"
#include "trading/view_traders_window.h"

namespace qv {

// The desk's parts (app/desk_parts.h, wired in app/wire_desk.cpp).
struct DeskParts;
struct DeskPartsDeleter {
    void operator()(DeskParts* parts) const;
};

// The account windows (app/wire_account.cpp).
struct AccountWindows;
struct AccountWindowsDeleter {
    void operator()(AccountWindows* windows) const;
};

// The rate monitor list writes its pages and place, and unloads its tiles, before it goes.
class RateMonListWindow : public ChildWindow<frmRateMonList> {
public:
    using ChildWindow::ChildWindow;
    void unload() override {
        if (frmRateMonList* list = get()) {
            list->Form_QueryUnload();
            list->Form_Unload();
        }
        ChildWindow::unload();
    }
};

// How the terminal reaches the server: over TCP, or replaying a wire trace; with or without writing
// a trace of its own.
struct WireOptions {
    bool trace = false;  // also on with "WireTrace=1" in the [Support] section of deploy.ini
    bool replay = false;
    std::vector<trace::Record> replayRecords;
    double replaySpeed = 1.0;  // see ReplaySocket
};

class Terminal {
public:
    // version is "major.minor.revision".
    Terminal(ProgramFolder folder, const QString& version, WireOptions wire = {});
    ~Terminal();

    // The main window's load: loads the words of the last log-on's language, shows the window,
    // reads login.txt, sets the logged-off menus and shows the log-on dialog. Nothing touches the
    // network until OK is pressed there.
    void start();

    frmMain& mainWindow() { return m_main; }
    SessionController& session() { return m_session; }

    // What the end-to-end tests observe; the terminal itself never goes through these.
    const SessionState& state() const { return m_state; }
    const MarketData& market() const { return m_market; }
    TradingTables& trading() { return m_trading; }
    frmPriceFeed* priceFeed() const { return m_priceFeed.get(); }
    frmViewTraders* activeTrades() const { return m_activeTrades.get(); }
    frmViewOrders* activeOrders() const { return m_activeOrders.get(); }
    frmViewInactiveOrders* inactiveOrders() const { return m_inactiveOrders.get(); }
    frmViewInactiveTraders* inactiveTrades() const { return m_inactiveTrades.get(); }
    frmViewAllOpenPos* openPositions() const { return m_openPositions.get(); }
    Dealing& dealing() { return m_dealing; }
    frmAddTrade* dealWindow() const { return m_dealWindow.get(); }
    frmWarning* warningWindow() const { return m_warningWindow.get(); }
    Orders& orders() { return m_orders; }
    frmAddOrder* orderWindow() const { return m_orderWindow.get(); }
    frmConfirmAddOrder* confirmWindow() const { return m_confirmWindow.get(); }
    ClientEnquiryTables& enquiry() { return m_enquiry; }
    FrmClientEnquiry* clientEnquiry() const { return m_clientEnquiry.get(); }
    RateMonitor& rateMonitor() { return m_rateMonitor; }
    frmRateMonList* rateMonList() const { return m_rateMonList.get(); }
    DeskParts& desk() { return *m_desk; }
    // The replayed connection in a replay, else null; the trace being written, else null.
    ReplaySocket* replay() const { return m_replay; }
    const WireTraceFile* wireTrace() const { return m_trace.get(); }
    // The receive path, for the fuzz target that hands it bytes as the socket would.
    ReceiveFramer& framer() { return m_framer; }
    const MessageDispatcher& dispatcher() const { return m_dispatcher; }
    bool connected() const { return m_socket.state() == ClientSocket::State::Connected; }

private:
    void wireSessionToMainWindow();
    QString statusLine(MenuState state) const;
    void wireMainWindowToSession();
    void wireMarket();
    void wireTrading();
    void wireDealing();
    void wireOrders();
    void wireEnquiry();
    FrmClientEnquiry* newClientEnquiryWindow();
    void wireAccount();
    void wireRateMonitor();
    frmRateMonList* createRateMonList();
    void wireDesk();
    void wireDeskJournal();
    void wireDeskBar();
    void wireDeskLayout();
    void wireDeskPriceMenu();
    void openTickChart(const QString& contract);
    void applyWindowPolicies();
    ClientSocket& makeWire(WireOptions& options);
    bool wireTraceSetting();
    void logOnToReplay();
    template <typename Window>
    void wireViewMenu(ChildWindow<Window>& window, void (frmMain::*command)());

    // Foundation.
    ProgramFolder m_folder;
    Clock m_clock;
    QtMessageBoxService m_boxes;
    ErrorLog m_errorLog;
    ErrorReporter m_errors;
    WordDict m_words;
    AccessibleNames m_accessibleNames;  // names every control a screen reader would find unnamed

    // Session data and the wire.
    SessionState m_state;
    ConnectionSettings m_settings;
    LoginFile m_loginFile;
    MessageDispatcher m_dispatcher;
    ReceiveFramer m_framer;
    // The wire: the TCP socket or a replay; with a trace, m_socket is the tracing socket in front.
    std::unique_ptr<ClientSocket> m_wire;
    ReplaySocket* m_replay = nullptr;
    std::unique_ptr<WireTraceFile> m_trace;
    std::unique_ptr<TracingSocket> m_tracing;
    ClientSocket& m_socket;

    // Windows: the main window first, since the others live inside it.
    frmMain m_main;
    MessageWindow m_messages;
    LoadingWindow m_loading;
    MenuState m_statusState = MenuState::LoggedOff;  // what the status bar says
    frmLogin* m_login;    // owned by the main window
    frmConfig* m_config;  // owned by the main window

    SessionController m_session;

    // Market data and the trading tables, with the windows that show them.
    ImageList m_buttons;
    MarketData m_market;
    TradingTables m_trading;
    ClientEnquiryTables m_enquiry;
    FloatingPLDriver m_floatingPL;
    TradingNotices m_tradingNotices;
    ChildWindow<frmPriceFeed> m_priceFeed;
    ListWindowContext m_listContext;
    ChildWindow<frmViewTraders> m_activeTrades;
    ChildWindow<frmViewOrders> m_activeOrders;
    ChildWindow<frmViewInactiveOrders> m_inactiveOrders;
    ChildWindow<frmViewInactiveTraders> m_inactiveTrades;
    ChildWindow<frmViewAllOpenPos> m_openPositions;
    ChildWindow<FrmClientEnquiry> m_clientEnquiry;

    // Dealing: the deal window and the position change notice.
    Dealing m_dealing;
    ChildWindow<frmAddTrade> m_dealWindow;
    ChildWindow<frmWarning> m_warningWindow;
    QPointer<frmPriceFeed> m_dealClickSource;  // the price window whose double click opens deals

    // Orders: the order window, the cancel confirmation, and the list windows they are opened from.
    Orders m_orders{m_dealing, m_clock};
    ChildWindow<frmAddOrder> m_orderWindow{m_main.mdiArea(),
                                           [this] { return new frmAddOrder(m_dealing.context(), m_clock); }};
    ChildWindow<frmConfirmAddOrder> m_confirmWindow{
        m_main.mdiArea(), [this] { return new frmConfirmAddOrder(m_dealing.context(), m_messages); }};
    QPointer<frmViewOrders> m_cancelClickSource;      // the active order window whose double click cancels
    QPointer<frmViewAllOpenPos> m_liquidationSource;  // the position window whose double click liquidates

    // The rate monitor: the pages, the tiles and the list window.
    RateMonitor m_rateMonitor{m_market, m_errors, m_folder};
    RateMonListWindow m_rateMonList{m_main.mdiArea(), [this] { return createRateMonList(); }};

    // Every child window with its policy; each subsystem registers its windows in its wiring.
    ChildWindowSet m_windows;

    // The account windows, registered in m_windows by wireAccount().
    std::unique_ptr<AccountWindows, AccountWindowsDeleter> m_account;

    // The desk, wired by wireDesk() after the other subsystems.
    std::unique_ptr<DeskParts, DeskPartsDeleter> m_desk;
};

// A View-menu command shows its window (the set keeps the tick).
template <typename Window>
void Terminal::wireViewMenu(ChildWindow<Window>& window, void (frmMain::*command)()) {
    QObject::connect(&m_main, command, [&window] { window.show(); });
}

}  // namespace qv
