/*
 * Builds the position change notice window. The constructor creates a word-wrapped, bold,
 * red-on-yellow label above a full-width orange button and wires the button to btnOK_Click.
 * Form_Load then fills in the caption and button text from the word dictionary, sets the icon and
 * window flags, and places the frame. layoutControls keeps the button at a fixed height along the
 * bottom and gives the label the rest. Form_Load and the button's work both run inside
 * m_errors.guard under this form's scope.
 */
#include "dealing/warning_window.h"

#include <algorithm>

#include "shell/error_report.h"
#include "shell/units.h"
#include "shell/word_dict.h"

namespace {
const QString kForm = QStringLiteral("frmWarning");
// The button's height, in twips like the placement constants, turned into pixels on each layout.
constexpr int kButtonHeight = 420;
}  // namespace

frmWarning::frmWarning(qv::ErrorReporter& errors, const qv::WordDict& words, QString imgFolder,
                       QWidget* parent)
    : qv::ChildFrame(errors, kForm, parent),
      m_errors(errors),
      m_words(words),
      m_imgFolder(std::move(imgFolder)),
      m_lblWaring(new QLabel(this)),
      m_btnOK(new QPushButton(this)) {
    m_lblWaring->setObjectName(QStringLiteral("lblWaring"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_lblWaring->setWordWrap(true);
    m_lblWaring->setAlignment(Qt::AlignCenter);
    QFont big = m_lblWaring->font();
    big.setPointSize(18);
    big.setBold(true);
    m_lblWaring->setFont(big);
    m_lblWaring->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background-color: rgb(255, 255, 0);"));
    m_btnOK->setStyleSheet(QStringLiteral("background-color: rgb(255, 128, 0);"));
    setAutoFillBackground(true);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    setPalette(yellow);
    connect(m_btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
}

void frmWarning::Form_Load() {
    m_errors.guard(qv::ErrorScope::ofForm(kForm), [&] {
        const QString caption = m_words.G_ReturnWords(QStringLiteral("G180"));
        setWindowTitle(caption);
        // The caption goes on the frame as well, since frameWidget() can be a different widget
        // from this one.
        frameWidget()->setWindowTitle(caption);
        m_btnOK->setText(m_words.G_ReturnWords(QStringLiteral("A045")));
        setFrameIcon(m_imgFolder);
        // A notice of a fixed size: no minimise or maximise box. It stays in front of the lists
        // that come forward as the changed trades and positions arrive, until it is read.
        if (QWidget* frame = frameWidget(); frame != this)
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                  Qt::WindowStaysOnTopHint);
        // In twips: the notice sits at the left edge, 2295 twips down, 5625 wide and 2400 high.
        placeTwips(kLeft, kTop, kWidth, kHeight);
    });
}

void frmWarning::btnOK_Click() {
    m_errors.guard(qv::ErrorScope::ofForm(kForm), [&] { frameWidget()->hide(); });
}

void frmWarning::layoutControls() {
    const int buttonHeight = qv::twipsToPixels(kButtonHeight);
    // With the 2400-twip height, the label gets 1980 twips above the 420-twip button. std::max
    // keeps both geometries from going negative when the window is shorter than the button.
    m_lblWaring->setGeometry(0, 0, width(), std::max(0, height() - buttonHeight));
    m_btnOK->setGeometry(0, std::max(0, height() - buttonHeight), width(), buttonHeight);
}
