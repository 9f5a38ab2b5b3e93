// The message-box service as the program shows it: window-modal boxes opened with
// QMessageBox::open(), so they never block the caller, at most one per identity.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "shell/message_box.h"

class QMessageBox;

namespace qv {

// Window-modal boxes opened with QMessageBox::open(): they do not block the caller.
class QtMessageBoxService : public MessageBoxService {
public:
    explicit QtMessageBoxService(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void show(const QString& text, const QString& title, Icon icon, const QString& identity) override;

private:
    QPointer<QWidget> m_parent;
    // The open boxes by identity; a closed box deletes itself and its entry reads null.
    QHash<QString, QPointer<QMessageBox>> m_open;
};

}  // namespace qv
