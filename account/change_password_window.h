// frmChangePassword, the small fixed window in which the logged-on client changes the password: the
// old password, the new one twice, OK and Cancel. OK checks the boxes and sends request 1400 with
// both passwords as SHA-1 digest fields, then the window unloads; the server's reply arrives later
// in the message window. The typed passwords live only in the boxes: they are cleared when the
// window closes, and the window is destroyed, never kept hidden, once it is done.
#pragma once

#include <QString>

#include "shell/child_frame.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class MessageSink;
class MessageWindow;
class WordDict;
struct SessionState;
}  // namespace qv

class frmChangePassword : public qv::ChildFrame {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "frmChangePassword";
    static constexpr int kWidthTwips = 5640;
    static constexpr int kHeightTwips = 3855;
    static constexpr int kMaxPasswordLength = 6;

    // The owners the window uses; each must outlive it. session gives the client code and the code
    // page the passwords are hashed in.
    struct Parts {
        const qv::WordDict& words;
        qv::ErrorReporter& errors;
        qv::MessageWindow& messages;
        qv::MessageSink& sink;
        qv::SessionState& session;
        QString imgFolder;
    };

    explicit frmChangePassword(Parts parts, QWidget* parent = nullptr);
    ~frmChangePassword() override;

    // Captions from the words, the icon, the fixed size without minimise and maximise boxes.
    void Form_Load();

    // OK: the checks in order (all boxes filled, the confirmation equal to the new password, a new
    // password a log-on can carry); a refusal goes to the message window and the window stays. Else
    // the request goes out and the window unloads.
    void Act_CheckPassword();
    // Cancel: the window unloads and nothing is sent.
    void btnCancel_Click();

    QLabel* lblTitle() const { return m_lblTitle; }
    QLineEdit* txtOldPass() const { return m_txtOldPass; }
    QLineEdit* txtNewPass() const { return m_txtNewPass; }
    QLineEdit* txtConfirmPass() const { return m_txtConfirmPass; }
    QLabel* lblWarn() const { return m_lblWarn; }
    QPushButton* btnOK() const { return m_btnOK; }
    QPushButton* btnCancel() const { return m_btnCancel; }

protected:
    void layoutControls() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* addPasswordBox(const QString& name, int topTwips);
    QLabel* addBoxLabel(const QString& name, int topTwips);
    void clearBoxes();
    void unloadWindow();

    Parts m_parts;
    QLabel* m_lblTitle;
    QLabel* m_lblOldPass;
    QLabel* m_lblNewPass;
    QLabel* m_lblConfirmPass;
    QLineEdit* m_txtOldPass;
    QLineEdit* m_txtNewPass;
    QLineEdit* m_txtConfirmPass;
    QLabel* m_lblWarn;
    QPushButton* m_btnOK;
    QPushButton* m_btnCancel;
};
