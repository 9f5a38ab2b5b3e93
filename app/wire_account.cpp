// The account utilities in the terminal: the password change reply on the dispatcher, the change
// password window on its menu entry (unloaded by the clean-up after a lost connection and by the
// disconnect), and the news window on its entry, which is shown only when the deployment names a
// news page and the build has the embedded browser. The Chart entry stays hidden and does nothing.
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

    // Unloaded before the owners they use go.
    ~AccountWindows() {
#ifdef QV_HAVE_WEBENGINE
        news.unload();
#endif
        changePassword.unload();
    }
};

void AccountWindowsDeleter::operator()(AccountWindows* windows) const {
    delete windows;
}

void Terminal::wireAccount() {
    const QUrl newsPage =
        NewsSettings::read(m_folder.file(QLatin1String(DeploymentSettings::kFileName)), m_errors).startPage;
    m_account.reset(new AccountWindows{
        ChildWindow<frmChangePassword>(m_main.mdiArea(),
                                       [this] {
                                           return new frmChangePassword({m_words, m_errors, m_messages,
                                                                         m_socket, m_state,
                                                                         m_folder.imgFolder()});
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
    // A password window left open would send into a connection that is gone; and no typed password
    // outlives the session it was typed for.
    const auto unloadPassword = [this] { m_account->changePassword.unload(); };
    QObject::connect(&m_session, &SessionController::clearUpKeepWindows, unloadPassword);
    QObject::connect(&m_session, &SessionController::clearUpReloadAll, unloadPassword);
    QObject::connect(&m_session, &SessionController::disconnectCloseAll, unloadPassword);

    const bool showNews = newsWindowAvailable() && !newsPage.isEmpty();
    m_main.menuItem(QStringLiteral("mnuNews"))->setVisible(showNews);
#ifdef QV_HAVE_WEBENGINE
    QObject::connect(&m_main, &frmMain::mnuNews_Click, [this, mainForm] {
        m_errors.guard(mainForm, QStringLiteral("mnuNews_Click"), [this] { m_account->news.show(); });
    });
    QObject::connect(&m_session, &SessionController::disconnectCloseAll,
                     [this] { m_account->news.unload(); });
#endif
}

}  // namespace qv
