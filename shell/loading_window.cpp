/*
 * Builds the black loading screen, with a title and a row of arrows that a timer lengthens by one
 * each step, and the owner that makes, shows and destroys it. LoadingWindow::load raises a screen
 * that already exists, or else runs Form_Load inside the error reporter's guard. Form_Load puts
 * the screen on the host, or makes it a frameless tool window when there is no host, sizes it with
 * fillHost, shows the note box and only then starts the timer. unload stops the timer before the
 * screen is deleted and clears the pointer, so the next load builds a new screen.
 */
#include "shell/loading_window.h"

#include <QEvent>
#include <QVBoxLayout>

#include "shell/units.h"

using namespace qv;

namespace {

constexpr int kWidthTwips = 15250;
constexpr int kHeightTwips = 9980;
constexpr int kMaxArrows = 10;

QFont arialBold(double points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// Parented to the screen, so it is deleted with it; it needs the screen to have a parent, which
// fillHost checks before making one.
class HostFiller : public QObject {
public:
    explicit HostFiller(QWidget* screen) : QObject(screen), m_screen(screen) {
        screen->parentWidget()->installEventFilter(this);
        fit();
    }

protected:
    // Every event passes on unchanged; only the host's resize makes the screen refit.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_screen->parentWidget() && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    // The host's whole area, no more: a screen laid out for a designed size larger than a small
    // host (a small screen, a large scale factor) would have its controls cut at the host's edge.
    void fit() { m_screen->setGeometry(QRect(QPoint(0, 0), m_screen->parentWidget()->size())); }

    QWidget* m_screen;
};

}  // namespace

void qv::fillHost(QWidget* screen, const QSize& designSize) {
    if (!screen->parentWidget()) {
        screen->resize(designSize);
        return;
    }
    // The screen is fitted once here and again on each later resize of its parent.
    new HostFiller(screen);  // owned by the screen
}

frmLoading::frmLoading(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLoading"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::yellow);
    setPalette(pal);

    m_lblTitle = new QLabel(title, this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setFont(arialBold(24));
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_lblTitle->setWordWrap(true);

    m_lblDisplay = new QLabel(QStringLiteral(">"), this);
    m_lblDisplay->setObjectName(QStringLiteral("lblDisplay"));
    m_lblDisplay->setFont(arialBold(21.75));
    m_lblDisplay->setAlignment(Qt::AlignCenter);
    // Twelve arrows wide, two more than the ten ever shown, so the label keeps its width while the
    // row grows.
    m_lblDisplay->setMinimumWidth(QFontMetrics(m_lblDisplay->font()).horizontalAdvance(QString(12, u'>')));

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(3);
    layout->addWidget(m_lblTitle);
    layout->addSpacing(24);
    layout->addWidget(m_lblDisplay);
    layout->addStretch(4);

    m_tmrLoading.setObjectName(QStringLiteral("tmrLoading"));
    m_tmrLoading.setInterval(kArrowInterval);
    connect(&m_tmrLoading, &QTimer::timeout, this, &frmLoading::tmrLoading_Timer);
}

void frmLoading::tmrLoading_Timer() {
    const QString shown = m_lblDisplay->text();
    // The label holds only arrows, so its length is their count: nine become ten, and ten go back
    // to one.
    m_lblDisplay->setText(shown.size() >= kMaxArrows ? QStringLiteral(">") : shown + u'>');
}

namespace qv {

LoadingWindow::LoadingWindow(const WordDict& words, MessageBoxService& boxes, ErrorReporter& errors,
                             QObject* parent)
    : QObject(parent), m_words(words), m_boxes(boxes), m_errors(errors) {}

// m_form is a QPointer, so a screen already deleted after unload's deleteLater leaves it null and
// this delete does nothing.
LoadingWindow::~LoadingWindow() {
    delete m_form;
}

void LoadingWindow::load() {
    if (m_form) {
        m_form->show();
        m_form->raise();
        return;
    }
    Form_Load();
}

void LoadingWindow::Form_Load() {
    m_errors.guard(ErrorScope::ofForm(QStringLiteral("frmLoading")), [&] {
        // A missing host gives a parentless screen, which fillHost sizes to its design size
        // instead of fitting it to a parent.
        auto* form = new frmLoading(m_words.G_ReturnWords(QStringLiteral("M119")), m_host);
        m_form = form;
        if (!m_host) {
            form->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
            form->setAttribute(Qt::WA_ShowWithoutActivating);
        }
        fillHost(form, twipsToPixels(kWidthTwips, kHeightTwips));
        form->show();
        form->raise();
        m_boxes.show(
            m_words.wordOr(QStringLiteral("L021"),
                           QStringLiteral("Note: You are now connecting to the Osmeria DEMO site !")));
        // The arrows start last, once the screen is up and the note box has been shown.
        form->tmrLoading().start();
    });
}

void LoadingWindow::unload() {
    if (!m_form)
        return;
    m_form->tmrLoading().stop();
    m_form->hide();
    m_form->deleteLater();
    // Cleared at once, so isLoaded is false and a new load builds a fresh screen even before the
    // deferred deletion runs.
    m_form = nullptr;
}

}  // namespace qv
