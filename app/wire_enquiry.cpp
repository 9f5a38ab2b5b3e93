// The client enquiry's wiring: its message handlers, and the tables and per-contract sets emptied
// by the clean-ups of a lost connection and of the user's disconnect.
#include "app/terminal.h"
#include "enquiry/enquiry_messages.h"

namespace qv {

void Terminal::wireEnquiry() {
    registerEnquiryHandlers(m_dispatcher, m_enquiry, m_errors,
                            [this]() -> const CodePage& { return m_state.codePage; });

    const auto cleanEverything = [this] {
        m_enquiry.cleanAll(m_errors);
        m_enquiry.clearSumDicts();
    };
    QObject::connect(&m_session, &SessionController::clearUpReloadAll, cleanEverything);
    QObject::connect(&m_session, &SessionController::disconnectCloseAll, cleanEverything);
}

}  // namespace qv
