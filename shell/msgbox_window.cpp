/*
 * Builds the one-line message window and manages its life. frmMsgbox is a bold, centred plain-text
 * label above a flat orange OK button. PinnedSubWindow is an MDI sub-window that snaps back to the
 * point it was pinned at. MessageWindow creates the form only when showMessage first needs it:
 * inside a PinnedSubWindow at 0,0 when a host area is set, otherwise as a top-level tool window.
 * frame() returns whichever outer widget exists, and every show, hide and delete goes through it.
 * Pressing OK unloads the window, so the next message builds a new one.
 */
#include "shell/msgbox_window.h"

#include <QIcon>
#include <QMoveEvent>
#include <QVBoxLayout>

#include "shell/units.h"

using namespace qv;

namespace {

// Fixed outer size, converted by twipsToPixels in Form_Load and applied to the sub-window or the
// tool window.
constexpr int kWidthTwips = 5625;
constexpr int kHeightTwips = 2295;

}  // namespace

frmMsgbox::frmMsgbox(const QString& okCaption, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMsgbox"));
    setWindowTitle(QStringLiteral("Quorvane"));

    m_txtMsg = new QLabel(this);
    m_txtMsg->setObjectName(QStringLiteral("txtMsg"));
    QFont msgFont(QStringLiteral("Arial"));
    msgFont.setPointSizeF(12.75);
    msgFont.setBold(true);
    m_txtMsg->setFont(msgFont);
    m_txtMsg->setWordWrap(true);
    m_txtMsg->setAlignment(Qt::AlignCenter);
    m_txtMsg->setTextFormat(Qt::PlainText);  // server and network texts are shown as they are
    m_txtMsg->setMargin(6);

    m_cmdOK = new QPushButton(okCaption, this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setFlat(true);
    m_cmdOK->setAutoFillBackground(true);
    m_cmdOK->setStyleSheet(
        QStringLiteral("QPushButton#cmdOK { background-color: rgb(255,128,0); color: black; border: none; "
                       "padding: 5px; font-weight: bold; } QPushButton#cmdOK:pressed { background-color: "
                       "rgb(224,112,0); }"));
    m_cmdOK->setMinimumHeight(28);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_txtMsg, 1);
    layout->addWidget(m_cmdOK);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmMsgbox::cmdOK_Click);
}

namespace qv {

void PinnedSubWindow::pinAt(const QPoint& where) {
    m_pin = where;
    m_pinned = true;
    move(where);
}

void PinnedSubWindow::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    // Any move away from the pin, by drag or by MDI arranging, is undone. The move back raises one
    // more moveEvent, but there pos() equals m_pin, so the recursion stops.
    if (m_pinned && pos() != m_pin)
        move(m_pin);
}

MessageWindow::MessageWindow(const WordDict& words, ErrorReporter& errors, QString imgFolder, QObject* parent)
    : QObject(parent), m_words(words), m_errors(errors), m_imgFolder(std::move(imgFolder)) {}

MessageWindow::~MessageWindow() {
    // The sub-window holds the form, so deleting it removes both; with no host the form itself is
    // deleted.
    delete frame();
}

QWidget* MessageWindow::frame() const {
    if (m_sub)
        return m_sub;
    return m_form;
}

void MessageWindow::Form_Load() {
    // m_form is set only late in this body, so if the body stops before that point, m_form stays
    // null and showMessage returns without showing anything.
    m_errors.guard(ErrorScope::ofForm(QStringLiteral("frmMsgbox")), [&] {
        const QSize size = twipsToPixels(kWidthTwips, kHeightTwips);
        const QIcon icon(m_imgFolder + QStringLiteral("/osmeria.ico"));
        auto* form = new frmMsgbox(m_words.G_ReturnWords(QStringLiteral("A045")));
        form->setWindowIcon(icon);
        m_form = form;
        // The window unloads before closedByUser is emitted, so listeners already see isLoaded()
        // false.
        connect(form, &frmMsgbox::cmdOK_Click, this, [this] {
            unload();
            emit closedByUser();
        });
        if (m_host) {
            // Created without a parent; addSubWindow gives it the area as parent. WA_DeleteOnClose
            // makes closing it delete the form too, and the QPointers then read null.
            auto* sub = new PinnedSubWindow(
                nullptr, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
            sub->setObjectName(QStringLiteral("frmMsgboxFrame"));
            sub->setWidget(form);
            sub->setWindowIcon(icon);
            sub->setWindowTitle(form->windowTitle());
            sub->setAttribute(Qt::WA_DeleteOnClose);
            m_host->addSubWindow(sub);
            sub->setFixedSize(size);
            sub->pinAt(QPoint(0, 0));
            m_sub = sub;
        } else {
            form->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
            form->setAttribute(Qt::WA_DeleteOnClose);
            form->setFixedSize(size);
            form->move(0, 0);
        }
    });
}

void MessageWindow::showMessage(const QString& text) {
    // Announced first: a text the window failed to show is still kept by whoever listens.
    emit messageShown(text);
    if (!m_form)
        Form_Load();
    // A second check, because the load above may have failed.
    if (!m_form)
        return;
    // Hiding first means the show and raise below also bring an already visible window to the
    // front.
    hideWindow();
    m_form->txtMsg()->setText(text);
    QWidget* f = frame();
    f->show();
    f->raise();
    if (m_sub && m_host)
        m_host->setActiveSubWindow(m_sub);
}

void MessageWindow::hideWindow() {
    if (QWidget* f = frame())
        f->hide();
}

void MessageWindow::unload() {
    QWidget* f = frame();
    // The pointers are cleared at once, so isLoaded and frame() report the window gone. Deletion
    // waits for the event loop, so this can run inside the OK button's own click signal.
    m_form = nullptr;
    m_sub = nullptr;
    if (f) {
        f->hide();
        f->deleteLater();
    }
}

bool MessageWindow::isShown() const {
    const QWidget* f = frame();
    // isHidden is true only for an explicit hide, so a frame inside a hidden main window still
    // counts as shown.
    return f && !f->isHidden();
}

QString MessageWindow::text() const {
    return m_form ? m_form->txtMsg()->text() : QString();
}

}  // namespace qv
