#include "shell/qt_message_box.h"

#include <algorithm>

#include <QAbstractButton>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "shell/placement.h"
#include "shell/word_dict.h"

namespace qv {

namespace {

// The window a box concerns: the child window in front in the parent's work area, else the parent.
QWidget* concernedWindow(QWidget* parent) {
    if (!parent)
        return nullptr;
    if (auto* area = parent->findChild<QMdiArea*>();
        area && area->activeSubWindow() && area->activeSubWindow()->isVisible())
        return area->activeSubWindow();
    return parent;
}

// Widens a box to kMinimumWidth and to its title's width plus the frame's buttons: a spacer across
// the bottom of the box's own grid, which its layout then respects.
void keepTitleInSight(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int title = box.fontMetrics().horizontalAdvance(box.windowTitle());
    const int width =
        std::max(QtMessageBoxService::kMinimumWidth, title + QtMessageBoxService::kFrameButtonsAllowance);
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Centred on the window it concerns, within that window's screen.
void centreOn(QMessageBox& box, const QWidget& window) {
    box.adjustSize();
    QRect place(QPoint(0, 0), box.size());
    place.moveCenter(window.mapToGlobal(window.rect().center()));
    if (const QScreen* screen = window.screen())
        place = pulledInto(place, screen->availableGeometry());
    box.move(place.topLeft());
}

// The child window a box concerned comes back in front, with its focus, once the box has gone:
// now, and again after the activation that closing the box sets off has been handled.
void keepInFrontAfter(QMessageBox& box, QWidget* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window);
    if (!sub)
        return;
    const QPointer<QMdiSubWindow> kept(sub);
    auto bringBack = [kept] {
        if (!kept || !kept->isVisible() || !kept->mdiArea())
            return;
        kept->window()->activateWindow();
        kept->mdiArea()->setActiveSubWindow(kept);
        kept->raise();
    };
    QObject::connect(&box, &QDialog::finished, sub, [bringBack, kept] {
        bringBack();
        QTimer::singleShot(0, kept, bringBack);
    });
}

}  // namespace

void QtMessageBoxService::show(const QString& text, const QString& title, Icon icon,
                               const QString& identity) {
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                   QMessageBox::Warning, QMessageBox::Critical};
    announce(text, title);
    const QString key = identity.isEmpty() ? text : identity;
    if (QMessageBox* open = m_open.value(key); open && open->isVisible()) {
        open->setText(text);
        open->raise();
        open->activateWindow();
        return;
    }
    // Entries of boxes the user has closed are dropped here, so the table holds the open ones.
    m_open.removeIf([](const auto& entry) { return entry.value().isNull(); });

    auto* box = new QMessageBox(kIcons[static_cast<int>(icon)], title, text, QMessageBox::Ok, m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("messageBox"));
    if (QAbstractButton* ok = box->button(QMessageBox::Ok); ok && m_words)
        ok->setText(m_words->wordOr(QStringLiteral("B008"), ok->text()));
    keepTitleInSight(*box);
    m_open.insert(key, box);
    QWidget* concerned = concernedWindow(m_parent);
    keepInFrontAfter(*box, concerned);
    box->open();  // returns at once: no nested event loop inside a handler
    if (concerned)
        centreOn(*box, *concerned);
}

}  // namespace qv
