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

class WordDict;

// Window-modal boxes opened with QMessageBox::open(): they do not block the caller.
class QtMessageBoxService : public MessageBoxService {
public:
    // A box is at least this wide, and wide enough for its title beside the frame's own buttons
    // (the allowance), so a short text ("Logon Failed") never leaves the title cut to nothing.
    static constexpr int kMinimumWidth = 280;
    static constexpr int kFrameButtonsAllowance = 120;

    explicit QtMessageBoxService(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    // The words of the boxes' button; without them, or without its word, the button keeps Qt's own.
    void setWords(const WordDict* words) { m_words = words; }
    void show(const QString& text, const QString& title, Icon icon, const QString& identity) override;

private:
    QPointer<QWidget> m_parent;
    const WordDict* m_words = nullptr;
    // The open boxes by identity; a closed box deletes itself and its entry reads null.
    QHash<QString, QPointer<QMessageBox>> m_open;
};

}  // namespace qv
