// frmLoading, the black "Program is loading" screen shown while the initial data of a log-on
// arrives, and LoadingWindow, its owner. The session loads it on log-on acceptance (and on a
// re-log-on before the first complete load) and unloads it when the system day message arrives.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "shell/error_report.h"
#include "shell/message_box.h"
#include "shell/word_dict.h"

class frmLoading : public QWidget {
    Q_OBJECT
public:
    static constexpr int kArrowInterval = 500;

    explicit frmLoading(const QString& title, QWidget* parent = nullptr);

    QLabel* lblTitle() const { return m_lblTitle; }
    QLabel* lblDisplay() const { return m_lblDisplay; }
    QTimer& tmrLoading() { return m_tmrLoading; }

    // One step of the arrows: 1 to 10 of them, then 1 again.
    void tmrLoading_Timer();

private:
    QLabel* m_lblTitle;
    QLabel* m_lblDisplay;
    QTimer m_tmrLoading;
};

namespace qv {

// Keeps a full-area screen (the loading screen, the log-on dialog) covering exactly its parent from
// the top-left corner as the main window is resized; without a parent it takes its design size.
void fillHost(QWidget* screen, const QSize& designSize);

class LoadingWindow : public QObject {
    Q_OBJECT
public:
    LoadingWindow(const WordDict& words, MessageBoxService& boxes, ErrorReporter& errors,
                  QObject* parent = nullptr);
    ~LoadingWindow() override;

    // The widget the screen covers from its top-left corner; without one it is a top-level window.
    void setHost(QWidget* host) { m_host = host; }

    // Loads (or brings to the front) the screen: the note box, the arrows running.
    void load();
    // Stops the arrows and destroys the screen.
    void unload();

    bool isLoaded() const { return !m_form.isNull(); }
    frmLoading* window() const { return m_form; }

private:
    // The screen made and shown, the note box, the arrows started.
    void Form_Load();

    const WordDict& m_words;
    MessageBoxService& m_boxes;
    ErrorReporter& m_errors;
    QPointer<QWidget> m_host;
    QPointer<frmLoading> m_form;
};

}  // namespace qv
