// frmMsgbox, the one-line news window every part of the terminal uses for server answers and
// connection news, and MessageWindow, its owner. Callers hand MessageWindow a text: the window is
// hidden, its text replaced and shown again, so the newest message stands alone and in front.
#pragma once

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "shell/error_report.h"
#include "shell/word_dict.h"

class frmMsgbox : public QWidget {
    Q_OBJECT
public:
    // Client area of the 5625 x 2295 twips window.
    explicit frmMsgbox(const QString& okCaption, QWidget* parent = nullptr);

    QLabel* txtMsg() const { return m_txtMsg; }
    QPushButton* cmdOK() const { return m_cmdOK; }

signals:
    void cmdOK_Click();

private:
    QLabel* m_txtMsg;
    QPushButton* m_cmdOK;
};

namespace qv {

// An MDI sub-window that stays where it was put: the message window is not movable.
class PinnedSubWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    using QMdiSubWindow::QMdiSubWindow;
    void pinAt(const QPoint& where);

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    QPoint m_pin;
    bool m_pinned = false;
};

class MessageWindow : public QObject {
    Q_OBJECT
public:
    MessageWindow(const WordDict& words, ErrorReporter& errors, QString imgFolder, QObject* parent = nullptr);
    ~MessageWindow() override;

    // The MDI area the window lives in; without one it is a top-level tool window (tests).
    void setHost(QMdiArea* area) { m_host = area; }

    // Hides the window, sets its text and shows it again (loading it first when needed).
    void showMessage(const QString& text);
    void hideWindow();
    // Destroys the window; the next message loads a new one.
    void unload();

    bool isLoaded() const { return !m_form.isNull(); }
    bool isShown() const;
    QString text() const;
    frmMsgbox* window() const { return m_form; }

signals:
    // cmdOK was pressed: the window is gone and the main window should take the focus back.
    void closedByUser();
    // A text is about to be shown (the journal keeps it after the next one replaces it).
    void messageShown(const QString& text);

private:
    void Form_Load();
    QWidget* frame() const;

    const WordDict& m_words;
    ErrorReporter& m_errors;
    QString m_imgFolder;
    QPointer<QMdiArea> m_host;
    QPointer<frmMsgbox> m_form;
    QPointer<PinnedSubWindow> m_sub;
};

}  // namespace qv
