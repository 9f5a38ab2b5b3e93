// frmConfirmAddOrder, the small window that asks the client to confirm the cancellation of a working
// order: OK sends the cancel request 1540 and closes it, Cancal (the system's own caption) closes it.
// The cancellation opens it from the active order list (orders.h); at most one exists.
#pragma once

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "dealing/dealing_state.h"
#include "shell/child_frame.h"

namespace qv {
class MessageWindow;
}

class frmConfirmAddOrder : public qv::ChildFrame {
    Q_OBJECT
public:
    static constexpr int kLeft = 500;
    static constexpr int kTop = 500;
    static constexpr int kWidth = 4260;
    static constexpr int kHeight = 2655;

    frmConfirmAddOrder(qv::DealWindowContext& context, qv::MessageWindow& messages,
                       QWidget* parent = nullptr);

    // The load: the message window goes first; caption, icon and placement.
    void Form_Load();

    // The order to cancel and the reason sent with it; the question names the order.
    void setOrder(const QString& refNum, const QString& reason);

    const QString& refNum() const { return m_refNum; }  // the order number
    const QString& reason() const { return m_reason; }  // the reason sent to the server

    // The window goes when control returns to the event loop.
    void closeWindow();

public slots:
    // OK: 1540 with the order number as a 32-bit integer, ticket type "O" and the reason; then the
    // window closes. A number that is not a 32-bit integer stops with the error box.
    void btnOk_Click();
    void btnCancal_Click();

private:
    void layoutControls() override;

    qv::DealWindowContext& m_ctx;
    qv::MessageWindow& m_messages;
    QString m_refNum;
    QString m_reason;
    QLabel* m_lblDisplay;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancal;
};
