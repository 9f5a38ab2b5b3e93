#include "shell/child_frame.h"

#include <QScreen>
#include <algorithm>

#include <QIcon>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>

#include "shell/close_box.h"
#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/placement.h"
#include "shell/screen_units.h"
#include "shell/units.h"

namespace qv {

namespace {

// The twips placement goes through the logical DPI of the screen the window is on (96 without
// one). Qt 6 works in device-independent pixels whose logical inch is 96 of them at any scale
// factor, the device pixel ratio carrying the rest, so this is the 15 twips a pixel of units.h on
// every usual screen; a platform that reports another logical DPI (a scale factor rounded to a
// whole number) still gets the windows at their size in inches.
double logicalDpiOf(const QWidget* widget) {
    const QScreen* s = widget->screen();
    return s && s->logicalDotsPerInch() > 0 ? s->logicalDotsPerInch() : 96.0;
}

}  // namespace

ChildFrame::ChildFrame(ErrorReporter& errors, const QString& formName, QWidget* parent)
    : QWidget(parent), m_errors(errors), m_formName(formName) {
    setObjectName(formName);
}

QWidget* ChildFrame::frameWidget() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->widget() == this)
        return sub;
    return this;
}

void ChildFrame::showInFront() {
    QWidget* frame = frameWidget();
    frame->hide();
    frame->show();
    frame->raise();
}

void ChildFrame::keepInView() {
    auto* sub = qobject_cast<QMdiSubWindow*>(frameWidget());
    if (!sub || !sub->parentWidget() || sub->isMaximized() || sub->isMinimized())
        return;
    // The sub-window stands in the area's viewport, whose rectangle is what can be seen.
    const QRect visible(QPoint(0, 0), sub->parentWidget()->size());
    const QRect pulled = pulledInto(sub->geometry(), visible);
    if (pulled != sub->geometry())
        sub->setGeometry(pulled);
}

QPushButton* ChildFrame::addCloseStrip() {
    if (m_btnClose)
        return m_btnClose;
    m_btnClose = new QPushButton(this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setStyleSheet(QStringLiteral("background-color: rgb(255, 128, 0);"));
    m_btnClose->resize(m_btnClose->width(), twipsToPixels(kCloseStripHeightTwips));
    m_bodyTop = qMax(m_bodyTop, m_btnClose->height());
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });
    return m_btnClose;
}

void ChildFrame::setFrameIcon(const QString& imgFolder) {
    const QIcon icon(imgFolder + QStringLiteral("/osmeria.ico"));
    setWindowIcon(icon);
    frameWidget()->setWindowIcon(icon);
}

void ChildFrame::disableCloseBox() {
    modCloseBtn::EnableCloseButton(this, false);
}

void ChildFrame::placeTwips(int left, int top, int width, int height) {
    QWidget* frame = frameWidget();
    const double dpi = logicalDpiOf(this);
    const int y = top < 0 ? frame->y() : twipsToPixelsAt(top, dpi);
    frame->setGeometry(twipsToPixelsAt(left, dpi), y, twipsToPixelsAt(width, dpi),
                       twipsToPixelsAt(height, dpi));
    keepInView();
    layoutControls();
}

void ChildFrame::setStretchRule(QWidget* body, ResizeRule rule) {
    m_body = body;
    m_rule = rule;
    m_hasRule = true;
}

QSize ChildFrame::outerSizeTwips() {
    QWidget* frame = frameWidget();
    const QSize outer = frame == this && isWindow() ? frameGeometry().size() : frame->size();
    const double dpi = logicalDpiOf(this);
    return {pixelsToTwipsAt(outer.width(), dpi), pixelsToTwipsAt(outer.height(), dpi)};
}

void ChildFrame::layoutControls() {
    if (!m_hasRule)
        return;
    QWidget* frame = frameWidget();
    if (frame->isMinimized())
        return;
    if (frame->isMaximized()) {
        fillMaximized();
        return;
    }
    const QSize outer = outerSizeTwips();
    if (outer.width() < m_rule.narrowerThan) {
        // Widening resizes again, which lays the controls out at the new width.
        frame->resize(twipsToPixels(m_rule.widenTo), frame->height());
        return;
    }
    if (m_btnClose)
        m_btnClose->move(0, 0);
    if (m_body)
        m_body->move(0, m_bodyTop);
    if (outer.width() > m_rule.widthMargin) {
        const int width = twipsToPixels(outer.width() - m_rule.widthMargin);
        if (m_btnClose)
            m_btnClose->resize(width, m_btnClose->height());
        if (m_body)
            m_body->resize(width, m_body->height());
        layoutExtra(width);
    }
    if (m_body && outer.height() > m_rule.heightMargin)
        m_body->resize(m_body->width(), twipsToPixels(outer.height() - m_rule.heightMargin));
}

// Maximised, the margins of the rule (which allow for a frame the window no longer shows) give way:
// the strip and the body take the whole inside of the window.
void ChildFrame::fillMaximized() {
    if (m_btnClose)
        m_btnClose->setGeometry(0, 0, width(), m_btnClose->height());
    if (m_body)
        m_body->setGeometry(0, m_bodyTop, width(), std::max(0, height() - m_bodyTop));
    layoutExtra(width());
}

void ChildFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_errors.guard(ErrorScope::ofForm(m_formName), [&] { layoutControls(); });
}

void ChildFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_errors.guard(ErrorScope::ofForm(m_formName), [&] { keepInView(); });
}

void ChildFrame::btnClose_Click() {
    m_errors.guard(ErrorScope::ofForm(m_formName), [&] {
        frameWidget()->hide();
        emit closedByButton();
    });
}

RedrawPause::RedrawPause(Grid& grid) : m_grid(grid), m_was(grid.redraw()) {
    m_grid.setRedraw(false);
}

RedrawPause::~RedrawPause() {
    if (m_was)
        m_grid.setRedraw(true);
}

}  // namespace qv
