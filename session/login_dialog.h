// frmLogin, the log-on dialog: user name, password, site and language, OK, Cancel and the Link...
// button that opens the link configuration. It covers the main window's work area from the top-left
// corner. The dialog only collects; the session controller acts on its OK and Cancel.
#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

namespace qv {
class WordDict;
}  // namespace qv

class frmLogin : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 15250;
    static constexpr int kHeightTwips = 9980;
    static constexpr int kLogonTimeout = 30000;

    explicit frmLogin(const QString& imgFolder, QWidget* parent = nullptr);

    // The dialog's load: the user name box takes the last user, the site option follows loginSite.
    void Form_Load(const QString& currentClientCode, const QString& loginSite);
    // Shows the dialog in front, the keyboard focus in the password box when a user name is filled
    // in, else in the user name box.
    void showDialog();
    // Hides the dialog; a failure it showed goes with it.
    void hideDialog();
    void clearPassword() { m_txtPassword->clear(); }
    // A log-on that failed: the text stands between the boxes and the buttons until the dialog is
    // next hidden.
    void showLogonFailure(const QString& text);

    // The boxes as typed (the log-on message takes them untrimmed).
    QString userName() const { return m_txtUserName->text(); }
    QString password() const { return m_txtPassword->text(); }
    // "P" when opProduct is selected, "D" when opDemo is.
    QString loginSite() const;
    // Act_CheckLang_frmLogin: the language file of the selected option.
    QString Act_CheckLang_frmLogin() const;
    // Selects the option of a language file ("DefinEng.dat", "DefinChi.dat", "DefinTB.dat"); another
    // name selects English.
    void selectLanguage(const QString& languageFileName);
    // The dialog's texts in the words; a text without a word keeps the dialog's own English.
    void setWords(const qv::WordDict& words);

    QTimer& TmrLogin() { return m_tmrLogin; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QLineEdit* txtUserName() const { return m_txtUserName; }
    QLineEdit* txtPassword() const { return m_txtPassword; }

signals:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdLink_Click();
    // The user chose a language option (by mouse, key or its picture); Act_CheckLang_frmLogin names it.
    void languageChosen();

protected:
    // Key preview: Enter anywhere in the dialog is OK, Esc is Cancel.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool previewKey(int key);
    QWidget* buildCard(const QString& imgFolder);
    QRadioButton* addLanguage(QHBoxLayout* row, const QString& name, const QString& picture,
                              const QString& imgFolder, const QString& imageFile);

    QLineEdit* m_txtUserName = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    QRadioButton* m_opProduct = nullptr;
    QRadioButton* m_opDemo = nullptr;
    QRadioButton* m_optEng = nullptr;
    QRadioButton* m_optChi = nullptr;
    QRadioButton* m_optTB = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdLink = nullptr;
    QLabel* m_lblLogonFailure = nullptr;
    QTimer m_tmrLogin;
};
