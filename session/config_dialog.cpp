/*
 * Builds and runs the link configuration dialog over a ConnectionSettings object held by
 * reference. The constructor lays out the host, port, proxy and proxy-flag rows with English
 * texts. Form_Load, run by showDialog before each showing, swaps in the translated words and
 * copies the settings in memory into the boxes. OK copies the boxes back into that same object
 * and, once the port is valid, writes the ConnectionSettings section through LoginFile. Cancel
 * only hides, leaving the settings untouched.
 */
#include "session/config_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "shell/word_dict.h"

using namespace qv;

frmConfig::frmConfig(ConnectionSettings& settings, LoginFile& loginFile, MessageBoxService& boxes,
                     const QString& imgFolder, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_loginFile(loginFile), m_boxes(boxes) {
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Link Configuration"));
    setWindowIcon(QIcon(imgFolder + QStringLiteral("/osmeria.ico")));
    // Together with open() in showDialog, window-modal blocks only the parent window, and the call
    // returns at once.
    setWindowModality(Qt::WindowModal);

    auto* frame = new QGroupBox(QStringLiteral("IP Configuration"), this);
    frame->setObjectName(QStringLiteral("fraIP"));
    m_frame = frame;
    m_txtHostName = new QLineEdit(frame);
    m_txtHostName->setObjectName(QStringLiteral("txtHostName"));
    m_txtHostName->setMinimumWidth(220);
    m_txtSocketPort = new QLineEdit(frame);
    m_txtSocketPort->setObjectName(QStringLiteral("txtSocketPort"));
    m_txtProxy = new QLineEdit(frame);
    m_txtProxy->setObjectName(QStringLiteral("txtProxy"));
    m_chkProxy = new QCheckBox(frame);
    m_chkProxy->setObjectName(QStringLiteral("chkProxy"));

    // Each row added with a text gets a QLabel from the form, which Form_Load later finds again
    // with labelForField to translate.
    auto* form = new QFormLayout(frame);
    m_form = form;
    form->addRow(QStringLiteral("Host:"), m_txtHostName);
    form->addRow(QStringLiteral("Port:"), m_txtSocketPort);
    form->addRow(QStringLiteral("Proxy:"), m_txtProxy);
    form->addRow(QStringLiteral("Connect thru Proxy:"), m_chkProxy);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdOK = ok;
    m_cmdCancel = cancel;
    connect(ok, &QPushButton::clicked, this, &frmConfig::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmConfig::cmdCancel_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
}

// Without a dictionary the English comes back as is; with one, wordOr falls back to the English
// for a missing key.
QString frmConfig::word(const char* key, const char* english) const {
    return m_words ? m_words->wordOr(QLatin1String(key), QLatin1String(english)) : QLatin1String(english);
}

void frmConfig::Form_Load() {
    setWindowTitle(word("L009", "Link Configuration"));
    m_frame->setTitle(word("L010", "IP Configuration"));
    const std::pair<QWidget*, QString> rows[] = {{m_txtHostName, word("L011", "Host:")},
                                                 {m_txtSocketPort, word("L012", "Port:")},
                                                 {m_txtProxy, word("L013", "Proxy:")},
                                                 {m_chkProxy, word("L014", "Connect thru Proxy:")}};
    for (const auto& [field, text] : rows) {
        if (auto* label = qobject_cast<QLabel*>(m_form->labelForField(field)))
            label->setText(text);
    }
    m_cmdOK->setText(word("L006", "OK"));
    m_cmdCancel->setText(word("L007", "Cancel"));
    m_txtHostName->setText(m_settings.Host);
    m_txtSocketPort->setText(QString::number(m_settings.Port));
    m_txtProxy->setText(m_settings.ProxyConnectionName);
    // Only the value 1 checks the box; 0 or any other number read from the file leaves it clear.
    m_chkProxy->setChecked(m_settings.ConnectThruProxy == 1);
}

void frmConfig::showDialog() {
    Form_Load();
    open();
}

// The host, proxy flag and proxy name go into the shared settings before the port is checked, so a
// rejected port still leaves those three changed in memory while nothing is written to the file.
void frmConfig::cmdOK_Click() {
    m_settings.Host = m_txtHostName->text();
    m_settings.ConnectThruProxy = m_chkProxy->isChecked() ? 1 : 0;
    // Proxy names are kept upper-case and trimmed, e.g. " qz " becomes "QZ".
    m_settings.ProxyConnectionName = m_txtProxy->text().toUpper().trimmed();
    bool numeric = false;
    const int port = m_txtSocketPort->text().trimmed().toInt(&numeric);
    // " 8080 " passes as 8080; "80a" fails the number parse and "70000" the range. Zero passes
    // here, although portOr turns a stored 0 into the default on the next read.
    if (!numeric || port < 0 || port > 65535) {
        m_settings.Port = 0;
        m_boxes.show(word("L015", "Port number is invalid!"), QStringLiteral("Quorvane"));
        m_txtSocketPort->setFocus();
        return;
    }
    m_settings.Port = port;
    // The dialog hides whatever writeConnectionSettings returns.
    m_loginFile.writeConnectionSettings(m_settings);
    hide();
}
