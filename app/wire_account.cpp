// The account utilities' wiring: the password change reply on the dispatcher, the change password
// window on its menu entry, and the news window on its entry, which is shown only when the
// deployment names a news page and the build has the embedded browser. The Chart entry stays hidden
// and does nothing.
#include <QUrl>

#include "account/change_password_window.h"
#include "account/news_settings.h"
#include "account/news_window.h"
#include "account/password_messages.h"
#include "app/terminal.h"

namespace qv {

namespace {

// The main window's commands: each loads its window or brings it to the front.
template <typename Window>
void mnuChangePassword_Click(ErrorReporter& errors, Window& window) {
    errors.guard(ErrorScope::ofForm(QStringLiteral("frmMain")), [&] { window.show(); });
}

template <typename Window>
void mnuNews_Click(ErrorReporter& errors, Window& window) {
    errors.guard(ErrorScope::ofForm(QStringLiteral("frmMain")), [&] { window.show(); });
}

}  // namespace

struct AccountWindows {
    ChildWindow<frmChangePassword> changePassword;
#ifdef QV_HAVE_WEBENGINE
    ChildWindow<frmNews> news;
#endif
};

void AccountWindowsDeleter::operator()(AccountWindows* windows) const {
    delete windows;
}

void Terminal::wireAccount() {
    const QUrl newsPage =
        NewsSettings::read(m_folder.file(QLatin1String(DeploymentSettings::kFileName)), m_errors).startPage;
    m_account.reset(new AccountWindows{
        ChildWindow<frmChangePassword>(
            m_main.mdiArea(),
            [this] {
        return new frmChangePassword(
            {m_words, m_errors, m_messages, m_socket, m_state, m_folder.imgFolder()});
            }),
#ifdef QV_HAVE_WEBENGINE
        ChildWindow<frmNews>(
            m_main.mdiArea(),
            [this, newsPage] { return new frmNews(m_words, m_errors, m_folder.imgFolder(), newsPage); }),
#endif
    });
    registerAccountHandlers(m_dispatcher, m_messages, m_words, m_state);

    QObject::connect(&m_main, &frmMain::mnuChangePassword_Click,
                     [this] { mnuChangePassword_Click(m_errors, m_account->changePassword); });
    // Also unloaded by the clean-up after a lost connection: a request from it would go into a
    // connection that is gone, and no typed password outlives the session it was typed for.
    m_windows.add(m_account->changePassword, {.unloadOnConnectionLost = true});

    m_main.menuItem(menu::News)->setVisible(newsWindowAvailable() && !newsPage.isEmpty());
#ifdef QV_HAVE_WEBENGINE
    QObject::connect(&m_main, &frmMain::mnuNews_Click, [this] { mnuNews_Click(m_errors, m_account->news); });
    // The news window stays through a lost connection and its reload; the disconnect closes it.
    m_windows.add(m_account->news, {.unloadOnReload = false});
#endif
}

}  // namespace qv
