// The message-box service every window and routine uses for its boxes. In the program boxes are
// shown without a nested event loop, so a box raised while a message, a timer tick or a click is
// being handled never lets another event in half way; tests install the recorder instead.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace qv {

class MessageBoxService {
public:
    enum class Icon { None, Information, Warning, Critical };

    virtual ~MessageBoxService() = default;
    // Shows a box with one OK button. Returns at once.
    virtual void show(const QString& text, const QString& title = QStringLiteral("Quorvane"),
                      Icon icon = Icon::None) = 0;
};

// Window-modal boxes opened with QMessageBox::open(): they do not block the caller.
class QtMessageBoxService : public MessageBoxService {
public:
    explicit QtMessageBoxService(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void show(const QString& text, const QString& title, Icon icon) override;

private:
    QPointer<QWidget> m_parent;
};

// Keeps every box that would have been shown.
class RecordingMessageBoxService : public MessageBoxService {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
    };
    void show(const QString& text, const QString& title, Icon icon) override {
        m_shown.push_back({text, title, icon});
    }
    const std::vector<Shown>& shown() const { return m_shown; }
    QString lastText() const { return m_shown.empty() ? QString() : m_shown.back().text; }
    void clear() { m_shown.clear(); }

private:
    std::vector<Shown> m_shown;
};

}  // namespace qv
