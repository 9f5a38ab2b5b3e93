// The desk's wiring: the journal hears the message window, the box service and the error log; the
// table commands watch every grid; the account bar sits in the status bar and follows the session;
// the layout is read at each log-on and written at the disconnect and at the program's end; the
// price window's context menu opens a contract's details and its tick chart, whose history takes
// the rate tiles' place among the price listeners and hands every price on to them.
#include "app/desk_parts.h"
#include "app/terminal.h"
#include "market/price_feed_grid.h"
#include "shell/grid_view.h"
#include "shell/units.h"

namespace qv {

namespace {

// The desk's menu commands.
template <typename Window>
void mnuJournal_Click(ErrorReporter& errors, Window& window) {
    // Any failure while the window is shown is handed to the error reporter under the main
    // window's scope rather than escaping into the menu signal.
    errors.guard(ErrorScope::ofForm(QStringLiteral("frmMain")), [&] { window.show(); });
}

// The default layout is restored under the same main-window error scope as the journal command.
template <typename Layout>
void mnuDefaultLayout_Click(ErrorReporter& errors, Layout& layout) {
    errors.guard(ErrorScope::ofForm(QStringLiteral("frmMain")), [&] { layout.restoreDefault(); });
}

// The scope names the price window because this command comes from its context menu; the one
// details window is shown first and then told which contract to show, so each contract reuses it.
template <typename Window>
void mnuContractDetails_Click(ErrorReporter& errors, Window& window, const QString& contract) {
    errors.guard(ErrorScope::ofForm(QStringLiteral("frmPriceFeed")),
                 [&] { window.show().showContract(contract); });
}

}  // namespace

// Defined here, where DeskParts is a complete type, so the header can hold it in a unique_ptr
// while only declaring it.
void DeskPartsDeleter::operator()(DeskParts* parts) const {
    delete parts;
}

void Terminal::wireDesk() {
    // The main window's default place is converted from twips to pixels before it is handed to the
    // desk parts.
    const QRect defaultMain(twipsToPixelPoint(frmMain::kLeftTwips, frmMain::kTopTwips),
                            twipsToPixels(frmMain::kWidthTwips, frmMain::kHeightTwips));
    m_desk.reset(new DeskParts(m_clock, m_folder, m_boxes, m_trading, m_words, m_main, defaultMain));
    // Order matters: wireDeskLayout registers the journal window, which only exists once
    // wireDeskJournal has created it.
    wireDeskJournal();
    wireDeskBar();
    wireDeskLayout();
    wireDeskPriceMenu();

    // Installed after the price menu has added its extension to the table commands.
    m_desk->tableCommands.install();
    // The texts are looked up again by key each time the session reports new menu words, so the
    // table commands and both View entries follow the current language.
    QObject::connect(&m_session, &SessionController::menuWordsChanged, &m_desk->tableCommands, [this] {
        const auto w = [this](const char* key) { return m_words.G_ReturnWords(QLatin1String(key)); };
        m_desk->tableCommands.setWords({w("K008"), w("K009"), w("K010"), w("K011")});
        m_main.menuItem(menu::Journal)->setText(w("K001"));
        m_main.menuItem(menu::DefaultLayout)->setText(w("K012"));
    });
}

void Terminal::wireDeskJournal() {
    Journal& journal = m_desk->journal;
    // The password is read at each call rather than captured once, so the secret list always holds
    // the current m_state.UserPassword.
    journal.setSecrets([this] { return QStringList{m_state.UserPassword}; });
    // Every message box text also goes into the journal as a Box entry; the second string is
    // ignored.
    m_boxes.setListener(
        [&journal](const QString& text, const QString&) { journal.add(JournalKind::Box, text); });
    // Faults from the error log keep their description, routine and owner in the journal.
    m_errorLog.setListener(
        [&journal](const QString& description, const QString& routine, const QString& owner) {
        journal.addFault(description, routine, owner);
    });
    QObject::connect(&m_messages, &MessageWindow::messageShown, &journal,
                     [&journal](const QString& text) { journal.add(JournalKind::Message, text); });
    // Dealing's notes are recorded as the same Message kind as the message window's lines.
    m_dealing.setNote([&journal](const QString& line) { journal.add(JournalKind::Message, line); });

    // The window is created on demand and shows the journal held in the desk parts, so closing it
    // leaves the entries in place.
    m_desk->journalWindow = std::make_unique<ChildWindow<frmJournal>>(m_main.mdiArea(), [this] {
        return new frmJournal(m_desk->journal, m_words, m_errors, m_folder.imgFolder());
    });
    // Checkable because the registration below names menu::Journal, which lets the window set keep
    // this tick in step with the window.
    QAction* entry = m_main.addMenuEntry(menu::View, menu::Journal, QStringLiteral("Journal"));
    entry->setCheckable(true);
    QObject::connect(entry, &QAction::triggered, &journal,
                     [this] { mnuJournal_Click(m_errors, *m_desk->journalWindow); });
    // The journal outlives a lost connection and its reload; the disconnect closes the window, not
    // the journal.
    m_windows.add(*m_desk->journalWindow, {.menuName = menu::Journal, .unloadOnReload = false});
}

void Terminal::wireDeskBar() {
    AccountBar& bar = m_desk->accountBar;
    bar.attach(m_main);
    QObject::connect(&m_session, &SessionController::menuStateChanged, &bar, &AccountBar::setConnectionState);
    QObject::connect(&m_session, &SessionController::logOnAbandoned, &bar,
                     [&bar] { bar.setConnectionState(MenuState::LoggedOff); });
    QObject::connect(&m_session, &SessionController::heartBeatSent, &bar, &AccountBar::heartBeatSent);
    QObject::connect(&m_session, &SessionController::heartBeatAnswered, &bar, &AccountBar::heartBeatAnswered);
    QObject::connect(&m_session, &SessionController::menuWordsChanged, &bar, &AccountBar::wordsChanged);
}

void Terminal::wireDeskLayout() {
    LayoutKeeper& layout = m_desk->layout;
    // Takes any ChildWindow type; unlike the dialogs below, these entries carry a shown-state
    // getter and a setter that shows or hides, so whether the window was open is kept too.
    const auto view = [](auto& window, const QString& name) {
        return LayoutWindow{name, true, [&window] { return window.isShown(); },
                            [&window](bool shown) {
            if (shown)
                window.show();
            else
                window.hide();
                            }};
    };
    layout.addWindow(view(m_priceFeed, QStringLiteral("frmPriceFeed")));
    layout.addWindow(view(m_activeTrades, QStringLiteral("frmViewTraders")));
    layout.addWindow(view(m_inactiveTrades, QStringLiteral("frmViewInactiveTraders")));
    layout.addWindow(view(m_activeOrders, QStringLiteral("frmViewOrders")));
    layout.addWindow(view(m_inactiveOrders, QStringLiteral("frmViewInactiveOrders")));
    layout.addWindow(view(m_openPositions, QStringLiteral("frmViewAllOpenPos")));
    // Needs the journal window that wireDeskJournal created.
    layout.addWindow(view(*m_desk->journalWindow, QStringLiteral("frmJournal")));
    // The prices stay in sight when the open position window is widened to its columns.
    layout.keepClear(QStringLiteral("frmPriceFeed"), QStringLiteral("frmViewAllOpenPos"),
                     frmViewAllOpenPos::kWidth);
    // The dialogs keep their place, not whether they were open.
    layout.addWindow({QStringLiteral("FrmClientEnquiry")});
    layout.addWindow({QStringLiteral("frmContractDetails")});

    // At each log-on the client's saved layout is read, and the shown state waits for the end of
    // the initial load.
    QObject::connect(&m_session, &SessionController::initSetting, &layout, [this] {
        m_desk->layout.restore(m_state.CurrentClientCode);
        m_desk->layoutShownPending = true;
    });
    QObject::connect(&m_session, &SessionController::initialLoadFinished, &layout, [this] {
        // Only the first initialLoadFinished after a log-on, and only one with the load actually
        // done, applies the shown state; the flag is cleared first so it runs once.
        if (!m_desk->layoutShownPending || !m_state.InitialLoadDone)
            return;
        m_desk->layoutShownPending = false;
        m_desk->layout.restoreShown();
    });
    // Written while the windows still stand: this runs before the window policies unload them.
    const auto save = [this] {
        // Without a finished initial load or a client code nothing is written, so a session that
        // never loaded leaves the stored layout alone.
        if (!m_state.InitialLoadDone || m_state.CurrentClientCode.isEmpty())
            return;
        const QString code = m_state.CurrentClientCode;
        // A failed write is logged, which through the listener above also lands in the journal.
        if (!m_desk->layout.save(code))
            m_errorLog.LogError(QStringLiteral("the layout file %1 cannot be written")
                                    .arg(LayoutKeeper::layoutFile(m_folder, code)),
                                QStringLiteral("save"), QStringLiteral("LayoutKeeper"));
    };
    // The disconnect drops a pending shown-state restore before writing the layout.
    QObject::connect(&m_session, &SessionController::disconnectCloseAll, &layout, [this, save] {
        m_desk->layoutShownPending = false;
        save();
    });
    QObject::connect(&m_main, &frmMain::Form_Unload, &layout, save);

    QAction* entry =
        m_main.addMenuEntry(menu::View, menu::DefaultLayout, QStringLiteral("Restore Default Layout"));
    QObject::connect(entry, &QAction::triggered, &layout,
                     [this] { mnuDefaultLayout_Click(m_errors, m_desk->layout); });
}

void Terminal::wireDeskPriceMenu() {
    // Created on demand from the contract, rate and system parameter tables.
    m_desk->details = std::make_unique<ChildWindow<frmContractDetails>>(m_main.mdiArea(), [this] {
        return new frmContractDetails({m_market.ContractDict, m_market.RateDict, m_state.SystemParamDict,
                                       m_words, m_errors, m_folder.imgFolder()});
    });
    m_windows.add(*m_desk->details, {.unloadOnReload = false});

    TickHistory& ticks = m_desk->ticks;
    // The history takes the listener already in the RateTiles slot as its next before replacing
    // it, so each price reaches the history and then the tiles; swapping these two lines would
    // make the history its own next.
    ticks.setNext(m_market.priceListeners().listener(PriceSlot::RateTiles));
    m_market.priceListeners().setListener(PriceSlot::RateTiles, &ticks);
    // The tick history is emptied at each log-on; the disconnect closes every chart.
    QObject::connect(&m_session, &SessionController::initSetting, &m_desk->layout,
                     [this] { m_desk->ticks.clear(); });
    QObject::connect(&m_session, &SessionController::disconnectCloseAll, &m_desk->layout,
                     [this] { m_desk->closeCharts(); });

    // The grid is fetched through a getter because the price window comes and goes; it is null
    // while there is no window.
    m_desk->stale = std::make_unique<StalePrices>(m_market.RateDict, ticks, m_clock, [this]() -> Grid* {
        frmPriceFeed* feed = m_priceFeed.get();
        return feed ? feed->gridPriceFeed() : nullptr;
    });
    // A new price window shows every row in the colours of its load: the quiet time starts again.
    QObject::connect(&m_session, &SessionController::initSetting, m_desk->stale.get(),
                     [this] { m_desk->stale->reset(); });
    QObject::connect(&m_session, &SessionController::showPriceFeed, m_desk->stale.get(),
                     [this] { m_desk->stale->reset(); });
    // Started after both resets are connected.
    m_desk->stale->start();

    m_desk->tableCommands.addMenuExtension(
        [this](QMenu& menu, QAbstractItemView& view, const QModelIndex& at) {
        // Only a valid cell of the price grid gets the extra entries; the contract comes from the
        // clicked row's Contract column, trimmed, and a row with no contract adds nothing.
        if (view.objectName() != QLatin1String("gridPriceFeed") || !at.isValid())
            return;
        const QString contract =
            view.model()->data(view.model()->index(at.row(), PriceFeedCol::Contract)).toString().trimmed();
        if (contract.isEmpty())
            return;
        const auto w = [this](const char* key) { return m_words.G_ReturnWords(QLatin1String(key)); };
        menu.addSeparator();
        // The contract is captured by value, since the action runs after this lambda has returned;
        // the object names let the actions be found by name.
        QAction* details = menu.addAction(w("K019") + QStringLiteral("..."), &menu, [this, contract] {
            mnuContractDetails_Click(m_errors, *m_desk->details, contract);
        });
        details->setObjectName(QStringLiteral("mnuContractDetails"));
#ifdef QV_HAVE_CHARTS
        QAction* chart = menu.addAction(w("K020"), &menu, [this, contract] { openTickChart(contract); });
        chart->setObjectName(QStringLiteral("mnuTickChart"));
#endif
    });
}

// Without chart support the body is empty, so the parameter goes unused.
void Terminal::openTickChart([[maybe_unused]] const QString& contract) {
#ifdef QV_HAVE_CHARTS
    m_errors.guard(ErrorScope::ofForm(QStringLiteral("frmPriceFeed")), [&] {
        // One chart per contract: the sub-window deletes itself and its chart on close, the
        // QPointer then reads null, and the next request builds a fresh chart.
        QPointer<frmTickChart>& chart = m_desk->charts[contract];
        if (!chart) {
            chart = new frmTickChart(m_desk->ticks, m_words, m_errors, m_folder.imgFolder(), contract);
            QMdiSubWindow* sub = m_main.mdiArea()->addSubWindow(chart);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            // Loaded only after the chart sits inside its sub-window.
            chart->Form_Load();
        }
        chart->showInFront();
        // The chart's frame is cast to its MDI sub-window and made the active one, so it takes the
        // focus.
        m_main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(chart->frameWidget()));
    });
#endif
}

}  // namespace qv
