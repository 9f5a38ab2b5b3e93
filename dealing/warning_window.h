// frmWarning, the yellow window that shows the position change notice (message 69): large red text
// naming the order that changed a position, until the user presses its button. Each notice
// replaces the text of the one before and brings the window forward.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "shell/child_frame.h"

namespace qv {
class WordDict;
}

class frmWarning : public qv::ChildFrame {
    Q_OBJECT
public:
    static constexpr int kLeft = 0;
    static constexpr int kTop = 2295;
    static constexpr int kWidth = 5625;
    static constexpr int kHeight = 2400;

    frmWarning(qv::ErrorReporter& errors, const qv::WordDict& words, QString imgFolder,
               QWidget* parent = nullptr);

    // Caption, colours, icon and placement.
    void Form_Load();

    QLabel* lblWaring() const { return m_lblWaring; }
    QPushButton* btnOK() const { return m_btnOK; }

    // Hides the window; the next notice shows it again.
    void btnOK_Click();

private:
    void layoutControls() override;

    qv::ErrorReporter& m_errors;
    const qv::WordDict& m_words;
    QString m_imgFolder;
    QLabel* m_lblWaring;
    QPushButton* m_btnOK;
};
