#include "shell/message_box.h"

#include <QMessageBox>

namespace qv {

void QtMessageBoxService::show(const QString& text, const QString& title, Icon icon) {
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                    QMessageBox::Warning, QMessageBox::Critical};
    auto* box = new QMessageBox(kIcons[static_cast<int>(icon)], title, text, QMessageBox::Ok, m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("messageBox"));
    box->open();  // returns at once: no nested event loop inside a handler
}

}  // namespace qv
