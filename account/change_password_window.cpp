/*
 * Builds the change-password window and sends the password change once its entry passes the
 * checks. The constructor places every control in twips and connects OK, Cancel and Return in each
 * box to two actions. Form_Load must run after construction: it sets the captions from the word
 * dictionary and fixes the frame's flags and size. Act_CheckPassword either shows a refusal or
 * sends the request, records the new password as pending and unloads. The boxes are cleared on
 * each way out: unloadWindow, closeEvent and the destructor.
 */
#include "account/change_password_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "account/password_entry.h"
#include "account/password_messages.h"
#include "protocol/message_sink.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/msgbox_window.h"
#include "shell/units.h"
#include "shell/word_dict.h"

using namespace qv;

namespace {

// Control places in twips inside the window's client area.
constexpr int kTitleHeight = 495;
constexpr int kLabelLeft = 240;
constexpr int kLabelWidth = 2040;
// Labels end at 240 + 2040 = 2280, so the boxes start 120 twips to their right and end at 5160,
// inside the 5640-twip window width.
constexpr int kBoxLeft = 2400;
constexpr int kBoxWidth = 2760;
constexpr int kRowHeight = 375;
// Rows start 480 twips apart (720, 1200, 1680, 2160) and are 375 tall, so 105 twips separate one
// row from the next.
constexpr int kOldTop = 720;
constexpr int kNewTop = 1200;
constexpr int kConfirmTop = 1680;
constexpr int kWarnTop = 2160;
constexpr int kWarnWidth = 4920;
// The buttons start at 2640, below the warning row, which ends at 2160 + 375 = 2535.
constexpr int kButtonTop = 2640;
constexpr int kButtonWidth = 1335;
constexpr int kButtonHeight = 420;
// OK spans 1200 to 2535 and Cancel spans 2880 to 4215, leaving 345 twips between them.
constexpr int kOKLeft = 1200;
constexpr int kCancelLeft = 2880;

// Each of the four twips values goes through twipsToPixels separately, and the geometry is
// relative to the widget's parent.
void placeTwipsRect(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// setPointSizeF keeps fractional sizes such as 14.25 for the title and 11.25 for the boxes.
QFont arial(qreal points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

// The helper calls in the initializer list use only this and the file's constants, and they run in
// the order the members are declared, which this list follows.
frmChangePassword::frmChangePassword(Parts parts, QWidget* parent)
    : ChildFrame(parts.errors, QLatin1String(kFormName), parent),
      m_parts(std::move(parts)),
      m_lblTitle(new QLabel(this)),
      m_lblOldPass(addBoxLabel(QStringLiteral("lblOldPass"), kOldTop)),
      m_lblNewPass(addBoxLabel(QStringLiteral("lblNewPass"), kNewTop)),
      m_lblConfirmPass(addBoxLabel(QStringLiteral("lblConfirmPass"), kConfirmTop)),
      m_txtOldPass(addPasswordBox(QStringLiteral("txtOldPass"), kOldTop)),
      m_txtNewPass(addPasswordBox(QStringLiteral("txtNewPass"), kNewTop)),
      m_txtConfirmPass(addPasswordBox(QStringLiteral("txtConfirmPass"), kConfirmTop)),
      m_lblWarn(new QLabel(this)),
      m_btnOK(new QPushButton(this)),
      m_btnCancel(new QPushButton(this)) {
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_lblTitle->setFont(arial(14.25, true));
    // Without auto-fill a label does not paint its Window colour, so the black background would
    // not show.
    m_lblTitle->setAutoFillBackground(true);
    QPalette titlePalette = m_lblTitle->palette();
    titlePalette.setColor(QPalette::Window, Qt::black);
    // The title text takes the palette's highlighted-text colour, which is set before the palette
    // goes back to the label.
    titlePalette.setColor(QPalette::WindowText, titlePalette.color(QPalette::HighlightedText));
    m_lblTitle->setPalette(titlePalette);
    // The title is placed at the design width here, and layoutControls stretches it to the real
    // width later.
    placeTwipsRect(m_lblTitle, 0, 0, kWidthTwips, kTitleHeight);

    m_lblWarn->setObjectName(QStringLiteral("lblWarn"));
    m_lblWarn->setFont(arial(9, false));
    placeTwipsRect(m_lblWarn, kLabelLeft, kWarnTop, kWarnWidth, kRowHeight);

    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setDefault(true);
    placeTwipsRect(m_btnOK, kOKLeft, kButtonTop, kButtonWidth, kButtonHeight);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    placeTwipsRect(m_btnCancel, kCancelLeft, kButtonTop, kButtonWidth, kButtonHeight);
    connect(m_btnOK, &QPushButton::clicked, this, [this] { Act_CheckPassword(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    // Return in any of the three boxes acts as OK, so the same check runs whichever box has focus.
    for (QLineEdit* box : {m_txtOldPass, m_txtNewPass, m_txtConfirmPass})
        connect(box, &QLineEdit::returnPressed, this, [this] { Act_CheckPassword(); });

    // Tab moves old, new, confirm, OK, Cancel. The labels take no focus.
    setTabOrder(m_txtOldPass, m_txtNewPass);
    setTabOrder(m_txtNewPass, m_txtConfirmPass);
    setTabOrder(m_txtConfirmPass, m_btnOK);
    setTabOrder(m_btnOK, m_btnCancel);
}

frmChangePassword::~frmChangePassword() {
    // Clears the boxes when the window is deleted directly, because deleting a widget sends no
    // close event.
    clearBoxes();
}

QLabel* frmChangePassword::addBoxLabel(const QString& name, int topTwips) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    placeTwipsRect(label, kLabelLeft, topTwips, kLabelWidth, kRowHeight);
    return label;
}

QLineEdit* frmChangePassword::addPasswordBox(const QString& name, int topTwips) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    // Six characters can still need 12 bytes in a double-byte code page, more than the 10 the
    // log-on carries, so logonCanCarry checks the length again.
    box->setMaxLength(kMaxPasswordLength);
    box->setFont(arial(11.25, true));
    // These hints tell input methods and on-screen keyboards that the text is hidden and
    // sensitive, and that they should not predict it.
    box->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    // With no context menu, the box offers no copy or paste menu.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    placeTwipsRect(box, kBoxLeft, topTwips, kBoxWidth, kRowHeight);
    return box;
}

void frmChangePassword::Form_Load() {
    errors().guard(ErrorScope::ofForm(formName()), [&] {
        const WordDict& words = m_parts.words;
        // One caption serves both as the window title and as the text of the black title label.
        const QString caption = words.G_ReturnWords(QStringLiteral("G172"));
        setWindowTitle(caption);
        m_lblTitle->setText(caption);
        m_lblOldPass->setText(words.G_ReturnWords(QStringLiteral("P173")) + u':');
        m_lblNewPass->setText(words.G_ReturnWords(QStringLiteral("P174")) + u':');
        m_lblConfirmPass->setText(words.G_ReturnWords(QStringLiteral("P175")) + u':');
        m_lblWarn->setText(words.G_ReturnWords(QStringLiteral("P177")));
        m_btnOK->setText(words.G_ReturnWords(QStringLiteral("A055")));
        m_btnCancel->setText(words.G_ReturnWords(QStringLiteral("A044")));
        setFrameIcon(m_parts.imgFolder);

        // A fixed window: a close box, no minimise or maximise box, no resizing.
        QWidget* frame = frameWidget();
        const Qt::WindowFlags fixed = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // When frameWidget is not this window, the window sits in a sub-window, and the flags and
        // size must go on that frame.
        if (frame != this) {
            frame->setWindowFlags(Qt::SubWindow | fixed);
        } else {
            // Standing alone, the window is still destroyed when it closes.
            setWindowFlags(Qt::Window | fixed);
            setAttribute(Qt::WA_DeleteOnClose);
        }
        // The frame is fixed at 5640 by 3855 twips converted to pixels, so the user cannot resize
        // it.
        frame->setFixedSize(twipsToPixels(kWidthTwips, kHeightTwips));
        // Focus starts in the old-password box, the first stop in the tab order.
        m_txtOldPass->setFocus();
    });
}

void frmChangePassword::layoutControls() {
    // Only the title follows the width. Every other control keeps its design place.
    m_lblTitle->resize(width(), m_lblTitle->height());
}

void frmChangePassword::Act_CheckPassword() {
    errors().guard(ErrorScope::ofForm(formName()), [&] {
        SessionState& session = m_parts.session;
        // The checks run in order, and the first failure decides the result: old "abc", new "xyz"
        // and confirmation "xyw" give ConfirmationDiffers, and the word of M176 is shown.
        const PasswordEntry entry = checkPasswordEntry(m_txtOldPass->text(), m_txtNewPass->text(),
                                                       m_txtConfirmPass->text(), session.codePage);
        if (entry != PasswordEntry::Ready) {
            m_parts.messages.showMessage(m_parts.words.G_ReturnWords(QLatin1String(refusalKey(entry))));
            return;
        }
        // Both digests and the client code are encoded in session.codePage, the same code page
        // checkPasswordEntry used.
        const bool sent = CMsgSender::SendChangePasswordRequest(
            m_parts.sink, errors(), session.CurrentClientCode,
            passwordDigestField(m_txtOldPass->text(), session.codePage),
            passwordDigestField(m_txtNewPass->text(), session.codePage), session.codePage);
        // A request that could not be written leaves the window open, so the user may try again.
        if (sent) {
            // The new password is read and queued before unloadWindow clears the boxes. The reply
            // handler later takes the oldest queued password.
            session.PendingPasswords.add(m_txtNewPass->text());
            unloadWindow();
        }
    });
}

void frmChangePassword::btnCancel_Click() {
    // Cancel sends nothing. Unloading only clears the boxes and closes the frame.
    errors().guard(ErrorScope::ofForm(formName()), [&] { unloadWindow(); });
}

void frmChangePassword::clearBoxes() {
    for (QLineEdit* box : {m_txtOldPass, m_txtNewPass, m_txtConfirmPass})
        box->clear();
}

void frmChangePassword::unloadWindow() {
    clearBoxes();
    // The boxes are cleared before the frame closes. closeEvent clears them again when the close
    // reaches this window.
    frameWidget()->close();
}

void frmChangePassword::closeEvent(QCloseEvent* event) {
    // Covers a close from the frame's close box, which does not go through unloadWindow.
    clearBoxes();
    ChildFrame::closeEvent(event);
}
