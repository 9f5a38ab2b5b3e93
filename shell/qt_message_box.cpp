#include "shell/qt_message_box.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "shell/word_dict.h"

namespace qv {

void QtMessageBoxService::show(const QString& text, const QString& title, Icon icon,
                               const QString& identity) {
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                    QMessageBox::Warning, QMessageBox::Critical};
    announce(text, title);
    const QString key = identity.isEmpty() ? text : identity;
    if (QMessageBox* open = m_open.value(key); open && open->isVisible()) {
        open->setText(text);
        open->raise();
        open->activateWindow();
        return;
    }
    // Entries of boxes the user has closed are dropped here, so the table holds the open ones.
    m_open.removeIf([](const auto& entry) { return entry.value().isNull(); });

    auto* box = new QMessageBox(kIcons[static_cast<int>(icon)], title, text, QMessageBox::Ok, m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("messageBox"));
    if (QAbstractButton* ok = box->button(QMessageBox::Ok); ok && m_words)
        ok->setText(m_words->wordOr(QStringLiteral("B008"), ok->text()));
    m_open.insert(key, box);
    box->open();  // returns at once: no nested event loop inside a handler
}

}  // namespace qv
