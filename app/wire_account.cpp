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

    const ErrorScope mainForm = ErrorScope::ofForm(QStringLiteral("frmMain"));
    QObject::connect(&m_main, &frmMain::mnuChangePassword_Click, [this, mainForm] {
        m_errors.guard(mainForm, QStringLiteral("mnuChangePassword_Click"),
                       [this] { m_account->changePassword.show(); });
    });
    // Also unloaded by the clean-up after a lost connection: a request from it would go into a
    // connection that is gone, and no typed password outlives the session it was typed for.
    m_windows.add(m_account->changePassword, {.unloadOnConnectionLost = true});

    m_main.menuItem(menu::News)->setVisible(newsWindowAvailable() && !newsPage.isEmpty());
#ifdef QV_HAVE_WEBENGINE
    QObject::connect(&m_main, &frmMain::mnuNews_Click, [this, mainForm] {
        m_errors.guard(mainForm, QStringLiteral("mnuNews_Click"), [this] { m_account->news.show(); });
    });
    // The news window stays through a lost connection and its reload; the disconnect closes it.
    m_windows.add(m_account->news, {.unloadOnReload = false});
#endif
}

}  // namespace qv
