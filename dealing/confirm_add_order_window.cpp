/*
 * Builds the window that confirms a working order's cancellation. The constructor makes the label
 * and both buttons and wires their clicks. Form_Load closes the message window and sets captions
 * from the word dictionary. setOrder fills in the question. OK turns the order number into a
 * 32-bit integer and sends the cancel request on the context's socket before closing. Each click
 * handler and the load run inside this form's error guard, so a thrown fault is reported under the
 * form's name.
 */
#include "dealing/confirm_add_order_window.h"

#include "dealing/order_messages.h"
#include "session/client_socket.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/msgbox_window.h"
#include "shell/units.h"
#include "shell/word_dict.h"

namespace {

// The same name goes to the frame base and to every error scope this file opens.
const QString kForm = QStringLiteral("frmConfirmAddOrder");
// Sizes in twips; layoutControls converts them to pixels.
constexpr int kButtonWidth = 1500;
constexpr int kButtonHeight = 420;
constexpr int kMargin = 120;

qv::ErrorScope form() {
    return qv::ErrorScope::ofForm(kForm);
}

}  // namespace

frmConfirmAddOrder::frmConfirmAddOrder(qv::DealWindowContext& context, qv::MessageWindow& messages,
                                       QWidget* parent)
    : qv::ChildFrame(context.errors, kForm, parent),
      m_ctx(context),
      m_messages(messages),
      m_lblDisplay(new QLabel(this)),
      m_btnOk(new QPushButton(this)),
      m_btnCancal(new QPushButton(this)) {
    m_lblDisplay->setObjectName(QStringLiteral("lblDisplay"));
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnCancal->setObjectName(QStringLiteral("btnCancal"));
    m_lblDisplay->setAlignment(Qt::AlignCenter);
    m_lblDisplay->setWordWrap(true);
    QFont bold = m_lblDisplay->font();
    bold.setBold(true);
    m_lblDisplay->setFont(bold);
    connect(m_btnOk, &QPushButton::clicked, this, &frmConfirmAddOrder::btnOk_Click);
    connect(m_btnCancal, &QPushButton::clicked, this, &frmConfirmAddOrder::btnCancal_Click);
}

void frmConfirmAddOrder::Form_Load() {
    m_ctx.errors.guard(form(), [&] {
        // The message window is unloaded before this window sets itself up.
        m_messages.unload();
        const QString caption =
            m_ctx.words.wordOr(QStringLiteral("D004"), QStringLiteral("Confirm Add Order"));
        m_btnOk->setText(m_ctx.words.wordOr(QStringLiteral("D005"), QStringLiteral("OK")));
        m_btnCancal->setText(m_ctx.words.wordOr(QStringLiteral("D006"), QStringLiteral("Cancal")));
        setWindowTitle(caption);
        frameWidget()->setWindowTitle(caption);
        setFrameIcon(m_ctx.imgFolder);
        // Flags are set only when the frame is a separate widget: a sub-window with title, system
        // menu and close button, and no minimise or maximise hints.
        if (QWidget* frame = frameWidget(); frame != this)
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        placeTwips(kLeft, kTop, kWidth, kHeight);
    });
}

void frmConfirmAddOrder::setOrder(const QString& refNum, const QString& reason) {
    m_refNum = refNum;
    m_reason = reason;
    // The question is word M137, a space, the order number, a line break, then word M138.
    m_lblDisplay->setText(m_ctx.words.G_ReturnWords(QStringLiteral("M137")) + QLatin1Char(' ') + m_refNum +
                          QStringLiteral("\r\n") + m_ctx.words.G_ReturnWords(QStringLiteral("M138")));
}

void frmConfirmAddOrder::btnOk_Click() {
    m_ctx.errors.guard(form(), [&] {
        bool ok = false;
        // Blanks around the number are trimmed first; toInt fails on anything but an integer in
        // 32-bit range, so "12345678901" throws and nothing is sent.
        const int32_t refCode = m_refNum.trimmed().toInt(&ok);
        if (!ok)
            throw qv::TerminalFault("order number \"" + m_refNum.toStdString() +
                                    "\" is not a 32-bit integer");
        CMsgSender::SendCancelOrderTradeRequest(m_ctx.socket, refCode, QStringLiteral("O"), m_reason,
                                                m_ctx.session.codePage);
        // The window closes only after the send; a throw above leaves it open.
        closeWindow();
    });
}

void frmConfirmAddOrder::btnCancal_Click() {
    m_ctx.errors.guard(form(), [&] { closeWindow(); });
}

void frmConfirmAddOrder::closeWindow() {
    QWidget* frame = frameWidget();
    // Hidden now and deleted when control returns to the event loop, so closing from a button's
    // own click handler does not delete that button while its signal runs.
    frame->hide();
    frame->deleteLater();
}

void frmConfirmAddOrder::layoutControls() {
    using qv::twipsToPixels;
    const int margin = twipsToPixels(kMargin);
    const int buttonWidth = twipsToPixels(kButtonWidth);
    const int buttonHeight = twipsToPixels(kButtonHeight);
    // Buttons sit one margin above the bottom, clamped at 0: a 200-pixel height with a 28-pixel
    // button and an 8-pixel margin gives a top of 164.
    const int buttonTop = std::max(0, height() - buttonHeight - margin);
    m_lblDisplay->setGeometry(margin, margin, std::max(0, width() - 2 * margin),
                              std::max(0, buttonTop - 2 * margin));
    // The width left after both buttons is split into three equal gaps (left, between, right): a
    // width of 284 with 100-pixel buttons gives a gap of 28, OK at 28 and Cancal at 156.
    const int gap = std::max(0, (width() - 2 * buttonWidth) / 3);
    m_btnOk->setGeometry(gap, buttonTop, buttonWidth, buttonHeight);
    m_btnCancal->setGeometry(2 * gap + buttonWidth, buttonTop, buttonWidth, buttonHeight);
}
