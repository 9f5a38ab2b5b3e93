// frmConfig, the link configuration dialog reached from the log-on dialog's Link... button: the
// server address, port, proxy name and proxy flag of the "ConnectionSettings" section of login.txt.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "session/connection_settings.h"

class QFormLayout;
class QGroupBox;

namespace qv {
class WordDict;
}  // namespace qv

class frmConfig : public QDialog {
    Q_OBJECT
public:
    frmConfig(qv::ConnectionSettings& settings, qv::LoginFile& loginFile, qv::MessageBoxService& boxes,
              const QString& imgFolder, QWidget* parent = nullptr);

    // The words of the dialog's texts; without them, or without a word, a text keeps its English.
    void setWords(const qv::WordDict* words) { m_words = words; }

    // The dialog's load: its texts in the words, the boxes showing the settings in memory.
    void Form_Load();
    // Loads and shows the dialog without waiting for it.
    void showDialog();

    void cmdOK_Click();
    void cmdCancel_Click() { hide(); }

    QLineEdit* txtHostName() const { return m_txtHostName; }
    QLineEdit* txtSocketPort() const { return m_txtSocketPort; }
    QLineEdit* txtProxy() const { return m_txtProxy; }
    QCheckBox* chkProxy() const { return m_chkProxy; }

private:
    QString word(const char* key, const char* english) const;

    qv::ConnectionSettings& m_settings;
    const qv::WordDict* m_words = nullptr;
    qv::LoginFile& m_loginFile;
    qv::MessageBoxService& m_boxes;
    QLineEdit* m_txtHostName;
    QLineEdit* m_txtSocketPort;
    QLineEdit* m_txtProxy;
    QCheckBox* m_chkProxy;
    QGroupBox* m_frame;
    QFormLayout* m_form;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
};
