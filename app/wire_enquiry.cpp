// The client enquiry's wiring: its message handlers, the window from the Client Enquiry command and
// its policy, and the clean-ups of its tables. The window is loaded on demand and unloaded by every
// clean-up, a lost connection included, and its unload empties the enquiry tables; the clean-up
// before a complete reload and the user's disconnect also empty the tables and the per-contract
// sets outright, whether or not the window was there.
#include "app/terminal.h"
#include "enquiry/enquiry_messages.h"

namespace qv {

namespace {

template <typename Window>
void mnuClientEnquiry_Click(ErrorReporter& errors, Window& window) {
    errors.guard(ErrorScope::ofForm(QStringLiteral("frmMain")), [&] { window.show(); });
}

}  // namespace

FrmClientEnquiry* Terminal::newClientEnquiryWindow() {
    auto* window = new FrmClientEnquiry(
        {m_enquiry, m_words, m_errors, m_market.ContractDict, m_socket, m_state, m_folder.imgFolder()});
    // Queued: the window is deleted after its close button's click has run to its end.
    QObject::connect(
        window, &FrmClientEnquiry::closeRequested, &m_main, [this] { m_clientEnquiry.unload(); },
        Qt::QueuedConnection);
    return window;
}

void Terminal::wireEnquiry() {
    registerEnquiryHandlers(m_dispatcher, m_enquiry, m_errors,
                            [this]() -> const CodePage& { return m_state.codePage; });

    // Loaded (and so asked) only when it is not there yet; otherwise brought to the front.
    QObject::connect(&m_main, &frmMain::mnuClientEnquiry_Click,
                     [this] { mnuClientEnquiry_Click(m_errors, m_clientEnquiry); });

    const auto cleanEverything = [this] {
        m_enquiry.cleanAll(m_errors);
        m_enquiry.clearSumDicts();
    };
    QObject::connect(&m_session, &SessionController::clearUpReloadAll, cleanEverything);
    QObject::connect(&m_session, &SessionController::disconnectCloseAll, cleanEverything);

    m_windows.add(m_clientEnquiry, {.unloadOnConnectionLost = true});
}

}  // namespace qv
