// The message-box service every window and routine uses for its boxes. In the program boxes are
// shown without a nested event loop, so a box raised while a message, a timer tick or a click is
// being handled never lets another event in half way (shell/qt_message_box.h); tests install the
// recorder instead. This part needs no widgets.
// At most one box per distinct text is open: a repeat while it is up brings that box forward, so
// a terminal left alone with a lost connection, or a stream of broken messages, does not pile up
// boxes. The caller may name what makes texts the same (the standard error boxes leave out the
// time they carry).
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace qv {

class MessageBoxService {
public:
    enum class Icon { None, Information, Warning, Critical };

    virtual ~MessageBoxService() = default;
    // Shows a box with one OK button. Returns at once. Boxes with the same identity (the text
    // itself when it is empty) are one box: a repeat while it is open takes the newer text and
    // comes forward.
    virtual void show(const QString& text, const QString& title = QStringLiteral("Quorvane"),
                      Icon icon = Icon::None, const QString& identity = QString()) = 0;

    // Told every box asked for, repeats included (the journal lists them).
    using Listener = std::function<void(const QString& text, const QString& title)>;
    void setListener(Listener listener) { m_listener = std::move(listener); }

protected:
    void announce(const QString& text, const QString& title) const {
        if (m_listener)
            m_listener(text, title);
    }

private:
    Listener m_listener;
};

// Keeps every box that would have been shown.
class RecordingMessageBoxService : public MessageBoxService {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
        QString identity;
    };
    void show(const QString& text, const QString& title, Icon icon, const QString& identity) override {
        announce(text, title);
        m_shown.push_back({text, title, icon, identity});
    }
    const std::vector<Shown>& shown() const { return m_shown; }
    QString lastText() const { return m_shown.empty() ? QString() : m_shown.back().text; }
    void clear() { m_shown.clear(); }

private:
    std::vector<Shown> m_shown;
};

}  // namespace qv
