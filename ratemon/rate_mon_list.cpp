/*
 * Shows the rate monitor's contracts as a tree whose top-level nodes are the hidden page and the
 * numbered pages, each holding its contracts' codes in sorted order, and shows the tiles of one
 * page at a time. RateMonTree only turns the tree's mouse and drag events into signals;
 * frmRateMonList connects them to handlers that each run through guard. m_nodes maps every page
 * key and contract code to its node, and a move by drag, Ctrl+F-key or Delete changes both the
 * tree and the monitor's stored page. cmdShow_Click places the current page's tiles and binds
 * F-keys to them, and the window's place and shown page are read from and written to the window
 * file.
 */
#include "ratemon/rate_mon_list.h"

#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>

#include "ratemon/rate_monitor.h"
#include "ratemon/rate_tile.h"
#include "shell/error_report.h"
#include "shell/ini_error_box.h"
#include "shell/placement.h"
#include "shell/units.h"

namespace qv {

namespace {

// Nodes carry their page key or contract code in this role, apart from their text, which for a
// page is a caption.
constexpr int kKeyRole = Qt::UserRole;
const QColor kDropHighlight(200, 220, 255);

QString keyOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kKeyRole).toString() : QString();
}

// Pages are the top-level nodes; contracts always sit under one.
bool isPage(const QTreeWidgetItem* item) {
    return item && !item->parent();
}

// Children are kept sorted by their text, as the tree's sorted nodes are: without regard to case,
// ties broken by case so the order never depends on the insertion order.
bool sortsBefore(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    // "EURUSD" and "eurusd" are equal once folded, so the case-sensitive compare decides and
    // "EURUSD" comes first, 'E' being below 'e'.
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QString pageText(const RateMonitor& monitor, const QString& key) {
    if (key == kHiddenPage)
        return monitor.word("Q003", "Hidden");
    // The hidden page gets a caption of its own; any other key shows the page word and its number.
    return monitor.word("Q004", "Page") + QLatin1Char(' ') + QString::number(ratePageNumber(key));
}

}  // namespace

RateMonTree::RateMonTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // No drop indicator is drawn, since the list marks the node under the pointer itself with
    // kDropHighlight.
    setDropIndicatorShown(false);
    // The list scrolls the tree itself while a node is dragged near an edge.
    setAutoScroll(false);
    // A double click shows a page; it does not fold the page's node.
    setExpandsOnDoubleClick(false);
}

void RateMonTree::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so the click has already changed the selection when the list
    // hears of it.
    QTreeWidget::mousePressEvent(event);
    emit mousePressed(event->position().toPoint());
}

void RateMonTree::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

// Qt's own drag never starts; the list builds one from its selected node in
// tvwRateMon_OLEStartDrag.
void RateMonTree::startDrag(Qt::DropActions) {
    emit dragStarting();
}

// Only drags carrying text are taken, as a contract's drag carries its code as text.
void RateMonTree::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void RateMonTree::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The position is in viewport coordinates, which is what the list's handlers take.
    emit dragMovedTo(event->position().toPoint());
}

void RateMonTree::dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
    emit dragLeft();
}

void RateMonTree::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dropped(event->position().toPoint(), event->mimeData()->text());
}

}  // namespace qv

using namespace qv;

frmRateMonList::frmRateMonList(RateMonitor& monitor, MessageBoxService& boxes, QWidget* parent)
    : ChildFrame(monitor.errors(), QStringLiteral("frmRateMonList"), parent),
      m_monitor(monitor),
      m_boxes(boxes),
      m_cmdHide(new QPushButton(monitor.word("Q002", "Hide"), this)),
      m_tree(new RateMonTree(this)),
      m_cboRateMonPage(new QComboBox(this)),
      m_cmdShow(new QPushButton(this)) {
    setWindowTitle(monitor.word("Q001", "Rate Monitor List"));
    m_cmdHide->setObjectName(QStringLiteral("cmdHide"));
    m_tree->setObjectName(QStringLiteral("tvwRateMon"));
    m_cboRateMonPage->setObjectName(QStringLiteral("cboRateMonPage"));
    // The combo and the show button stay hidden; the combo only mirrors the current page's key.
    m_cboRateMonPage->setEditable(true);
    m_cboRateMonPage->hide();
    m_cmdShow->setObjectName(QStringLiteral("CmdShow"));
    m_cmdShow->hide();
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_tmrRedraw.setObjectName(QStringLiteral("tmrRedrawTreeView"));
    m_tmrRedraw.setInterval(kRedrawInterval);

    // Key preview: the window sees every key before its controls.
    m_tree->installEventFilter(this);
    m_cmdHide->installEventFilter(this);

    connect(m_cmdHide, &QPushButton::clicked, this, [this] { cmdHide_Click(); });
    connect(m_cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    connect(&m_timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(&m_tmrRedraw, &QTimer::timeout, this, [this] { tmrRedrawTreeView_Timer(); });
    connect(m_tree, &RateMonTree::mousePressed, this,
            [this](const QPoint& pos) { tvwRateMon_MouseDown(pos); });
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { tvwRateMon_NodeClick(item); });
    connect(m_tree, &RateMonTree::doubleClicked, this, [this] { tvwRateMon_DblClick(); });
    connect(m_tree, &RateMonTree::dragStarting, this, [this] { tvwRateMon_OLEStartDrag(); });
    connect(m_tree, &RateMonTree::dragMovedTo, this,
            [this](const QPoint& pos) { tvwRateMon_OLEDragOver(pos); });
    connect(m_tree, &RateMonTree::dragLeft, this, [this] {
        m_timer1.stop();
        clearDropHighlight();
    });
    connect(m_tree, &RateMonTree::dropped, this,
            [this](const QPoint& pos, const QString& text) { tvwRateMon_OLEDragDrop(pos, text); });
}

void frmRateMonList::tvwRateMon_MouseDown(const QPoint& viewportPos) {
    guard([&] {
        // A press on empty space clears the selection, and select(nullptr) drops the current item
        // as well.
        QTreeWidgetItem* item = m_tree->itemAt(viewportPos);
        if (item)
            select(item);
        else
            select(nullptr);
    });
}

void frmRateMonList::tvwRateMon_NodeClick(QTreeWidgetItem* item) {
    guard([&] {
        // A click on a page only makes it current; its tiles appear on a double click or on Shift
        // with its F-key.
        if (isPage(item))
            setCurrentPage(keyOf(item));
    });
}

void frmRateMonList::tvwRateMon_DblClick() {
    guard([&] {
        QTreeWidgetItem* item = selectedNode();
        // The hidden page is never shown, and a double click on a contract does nothing.
        if (!isPage(item) || keyOf(item) == kHiddenPage)
            return;
        setCurrentPage(keyOf(item));
        cmdShow_Click();
    });
}

void frmRateMonList::tvwRateMon_OLEStartDrag() {
    guard([&] {
        // Without a selected node no drag starts; exec blocks until the drop, which arrives
        // through the tree's dropped signal.
        QMimeData* data = dragData();
        if (!data)
            return;
        auto* drag = new QDrag(m_tree);
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
    });
}

// Each handler's body goes to guardToLog with this form's name and the caller's place, and
// guardToLog's result is returned.
bool frmRateMonList::guard(const std::function<void()>& body, qv::SourceLocation where) {
    return errors().guardToLog(formName(), body, where);
}

void frmRateMonList::layoutControls() {
    const int w = width();
    // The hide button spans the top 375 twips and the tree takes the rest, never a negative
    // height.
    const int buttonHeight = twipsToPixels(375);
    m_cmdHide->setGeometry(0, 0, w, buttonHeight);
    m_tree->setGeometry(0, buttonHeight, w, qMax(0, height() - buttonHeight));
}

void frmRateMonList::Form_Load() {
    // Cleared here so Form_Unload runs again after a reload.
    m_unloaded = false;
    guard([&] {
        // A fixed border without a control box; the window closes only through the terminal.
        QWidget* frame = frameWidget();
        if (frame != this)
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        disableCloseBox();
        restorePlace();

        m_tree->clear();
        m_nodes.clear();
        // Node 0 is the hidden page and nodes 1 to kRateMonPageCount the numbered pages, all
        // entered in m_nodes before any contract, so m_nodes.value(page) below always finds a
        // page.
        for (int n = 0; n <= kRateMonPageCount; ++n) {
            const QString key = n == 0 ? QString(kHiddenPage) : ratePageKey(n);
            auto* page = new QTreeWidgetItem(m_tree, QStringList{pageText(m_monitor, key)});
            page->setData(0, kKeyRole, key);
            page->setExpanded(true);
            m_nodes.insert(key, page);
        }

        // Tiles from an earlier load go before a fresh one is made for each rate.
        m_monitor.unloadTiles();
        const RateDictionary& rates = m_monitor.market().RateDict;
        for (int i = 0; i < rates.count(); ++i) {
            const CFxRecord& record = rates.at(i);
            const std::string& code = rates.keyAt(i);
            m_monitor.CreateRateMonInstance(record);
            QString page = m_monitor.pageOf(code).value_or(QString());
            if (!isRatePageKey(page)) {
                // The contract cannot stand on a page that does not exist; it is logged and shown
                // on the hidden page, and the others load as usual. Its stored page is left as it
                // is: only a move the user makes replaces it.
                errors().log().LogError(
                    QStringLiteral("contract %1 is filed on page \"%2\", which does not "
                                   "exist; it is placed on the hidden page")
                        .arg(QString::fromLatin1(code.data(), qsizetype(code.size())), page),
                    QStringLiteral("Form_Load"), formName());
                page = kHiddenPage;
            }
            addNode(m_nodes.value(page), QString::fromLatin1(code.data(), qsizetype(code.size())));
        }

        m_cboRateMonPage->clear();
        // Only the numbered pages are listed; the hidden page is not.
        for (int n = 1; n <= kRateMonPageCount; ++n)
            m_cboRateMonPage->addItem(ratePageKey(n));
        m_timer1.stop();
        m_timer1.setInterval(kAutoScrollInterval);
        m_tmrRedraw.start();

        // The page shown when the list last closed, else the one a deployment presets, else the first.
        clsIniFile window;
        window.setFullPath(m_monitor.windowFile());
        window.setSectionName(RateMonitorFiles::kListSection);
        clsIniFile preset;
        preset.setFullPath(m_monitor.presetFile());
        preset.setSectionName(RateMonitorFiles::kListSection);
        QString page = window.GetString(QStringLiteral("ShowPage"), QString());
        showIniError(m_boxes, window);
        if (!isRatePageKey(page)) {
            page = preset.GetString(QStringLiteral("ShowPage"), QString());
            showIniError(m_boxes, preset);
        }
        if (!isRatePageKey(page))
            page = ratePageKey(1);
        // cmdShow_Click hides every tile and then shows only this page's.
        setCurrentPage(page);
        cmdShow_Click();
    });
}

// The node enters m_nodes under its code, so later moves and drops find it by code alone.
QTreeWidgetItem* frmRateMonList::addNode(QTreeWidgetItem* page, const QString& key) {
    auto* item = new QTreeWidgetItem(QStringList{key});
    item->setData(0, kKeyRole, key);
    insertSorted(page, item);
    m_nodes.insert(key, item);
    return item;
}

void frmRateMonList::insertSorted(QTreeWidgetItem* page, QTreeWidgetItem* child) {
    // Binary search for the first child that does not sort before the new one: with AUD, EUR, USD
    // and a new GBP, mid 1 (EUR) sends low to 2, mid 2 (USD) sends high to 2, and GBP goes in at
    // 2.
    int low = 0;
    int high = page->childCount();
    const QString text = child->text(0);
    while (low < high) {
        const int mid = (low + high) / 2;
        if (sortsBefore(page->child(mid)->text(0), text))
            low = mid + 1;
        else
            high = mid;
    }
    page->insertChild(low, child);
}

void frmRateMonList::setCurrentPage(const QString& page) {
    // The combo only mirrors the key; m_currentPage is what cmdShow_Click reads.
    m_currentPage = page;
    m_cboRateMonPage->setEditText(page);
}

QTreeWidgetItem* frmRateMonList::selectedNode() const {
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void frmRateMonList::select(QTreeWidgetItem* item) {
    if (!item) {
        m_tree->clearSelection();
        m_tree->setCurrentItem(nullptr);
        return;
    }
    m_tree->setCurrentItem(item);
    item->setSelected(true);
}

frmRateMonNewVersion* frmRateMonList::keyTile(int code) const {
    const auto it = m_keyTiles.find(code);
    // Null when no tile holds that key code.
    return it == m_keyTiles.end() ? nullptr : it->second.data();
}

void frmRateMonList::cmdShow_Click() {
    guard([&] {
        // Taken before the tiles are hidden, since hiding a tile can move the focus; if the list
        // had the focus, it gets it back at the end.
        const bool listActive = QApplication::activeWindow() && isAncestorOf(QApplication::focusWidget());
        // The tiles of every page are hidden, not only those of the page shown before.
        for (int i = 0; i < m_monitor.tileCount(); ++i) {
            if (frmRateMonNewVersion* tile = m_monitor.tileAt(i); tile && !tile->frameWidget()->isHidden())
                tile->frameWidget()->hide();
        }
        // Every entry goes, also those past F12 of a longer page shown before, which would
        // otherwise still reach that page's hidden tiles.
        m_keyTiles.clear();
        QTreeWidgetItem* page = m_nodes.value(m_currentPage);
        if (!isPage(page))
            return;
        // i runs from 1, so child i - 1 takes slot i - 1 and key kKeyF1 - 1 + i. A code without a
        // tile still uses up its slot and key, so places and F-keys keep the tree's order.
        for (int i = 1; i <= page->childCount(); ++i) {
            const QString code = keyOf(page->child(i - 1));
            frmRateMonNewVersion* tile = m_monitor.tile(code.toLatin1().toStdString());
            if (!tile)
                continue;
            QWidget* frame = m_monitor.tileFrame(tile);
            placeTile(tile, i - 1);
            tile->setWindowTitle(code);
            frame->show();
            m_keyTiles[kKeyF1 - 1 + i] = tile;
        }
        if (listActive)
            focusList();
    });
}

// The i-th tile of the page takes the i-th free place of the main window's area in reading order,
// clear of the list and of the price window so no price is covered; when the area has no such room
// left, the i-th place of a grid that starts beside the list, as the F-keys run in reading order.
void frmRateMonList::placeTile(frmRateMonNewVersion* tile, int slot) {
    // Only a tile framed in an MDI sub-window that belongs to an area can be placed.
    auto* sub = qobject_cast<QMdiSubWindow*>(tile->frameWidget());
    if (!sub || !sub->mdiArea())
        return;
    const QSize size = sub->size();
    const QWidget* area = sub->mdiArea()->viewport();
    QWidget* frame = frameWidget();
    std::vector<QRect> keepClear;
    if (frame != this && frame->isVisible())
        keepClear.push_back(frame->geometry());
    for (const QMdiSubWindow* other : sub->mdiArea()->subWindowList()) {
        if (other->isVisible() && other->widget() &&
            other->widget()->objectName() == QLatin1String("frmPriceFeed"))
            keepClear.push_back(other->geometry());
    }
    // Asks for slot + 1 places, so the answer holds this tile's place only when it is that long.
    const std::vector<QPoint> free = freeTilePlaces(area->rect(), size, keepClear, slot + 1);
    if (static_cast<int>(free.size()) > slot) {
        sub->move(free[static_cast<size_t>(slot)]);
        return;
    }
    // The fallback grid starts right of the list, or at the area's left edge when not even one
    // tile fits beside it. An area 1000 pixels wide, a list ending at 199 and tiles 300 wide give
    // left 200 and two columns, so slot 3 goes to x 500 in the second row.
    int left = frame != this ? frame->geometry().right() + 1 : 0;
    if (area->width() - left < size.width())
        left = 0;
    const int columns = qMax(1, (area->width() - left) / size.width());
    sub->move(left + (slot % columns) * size.width(), (slot / columns) * size.height());
}

void frmRateMonList::cmdHide_Click() {
    guard([&] {
        emit menuEntryEnabled();
        // The frame is only hidden, so the list and its tree stay loaded.
        frameWidget()->hide();
    });
}

void frmRateMonList::moveContract(const QString& code, const QString& page) {
    QTreeWidgetItem* item = m_nodes.value(code);
    QTreeWidgetItem* target = m_nodes.value(page);
    // Nothing happens unless code names a contract and page names a page, so moving a page, or
    // moving onto a contract, is ignored.
    if (!item || isPage(item) || !isPage(target))
        return;
    // The selection is read before the node leaves its parent and set again once it is placed
    // back, so a moved node that was selected stays selected.
    const bool wasSelected = item->isSelected();
    item->parent()->removeChild(item);
    insertSorted(target, item);
    if (wasSelected)
        select(item);
    // The monitor's page for the contract changes after the tree does, keyed by the code as
    // Latin-1 bytes.
    m_monitor.setPage(code.toLatin1().toStdString(), page);
}

void frmRateMonList::moveSelectedTo(const QString& page) {
    QTreeWidgetItem* item = selectedNode();
    if (!item || isPage(item))
        return;
    // The old page is kept so the selection can move to its first remaining contract, or to the
    // page when none is left; pressing the key again then moves the next one.
    QTreeWidgetItem* former = item->parent();
    moveContract(keyOf(item), page);
    select(former->childCount() > 0 ? former->child(0) : former);
}

QMimeData* frmRateMonList::dragData() const {
    QTreeWidgetItem* item = selectedNode();
    if (!item)
        return nullptr;
    // The drag carries the node's key as text; a page's key can be dragged too, but the drop moves
    // only contracts.
    auto* data = new QMimeData;
    data->setText(keyOf(item));
    return data;
}

void frmRateMonList::tvwRateMon_OLEDragOver(const QPoint& viewportPos) {
    guard([&] {
        // The position is measured from the tree widget's top, not the viewport's, and converted
        // to twips to match kScrollUpZone and kScrollDownZone. Inside the top zone Timer1 scrolls
        // up, inside the bottom zone it scrolls down, and anywhere else it stops.
        const int y = m_tree->viewport()->mapTo(m_tree, viewportPos).y() * kTwipsPerPixel;
        const int height = m_tree->height() * kTwipsPerPixel;
        if (y > 0 && y < kScrollUpZone) {
            m_scrollDirection = -1;
            m_timer1.start();
        } else if (y > height - kScrollDownZone && y < height) {
            m_scrollDirection = 1;
            m_timer1.start();
        } else {
            m_timer1.stop();
        }
        // The node under the pointer stands out until the redraw timer whitens the tree again.
        clearDropHighlight();
        if (QTreeWidgetItem* item = m_tree->itemAt(viewportPos)) {
            item->setBackground(0, kDropHighlight);
            // The key is kept rather than the node pointer, so a node that has left the tree is
            // never touched later.
            m_dropHighlight = keyOf(item);
        }
    });
}

void frmRateMonList::tvwRateMon_OLEDragDrop(const QPoint& viewportPos, const QString& text) {
    // Stopped outside guard, so the scrolling ends even when the drop fails.
    m_timer1.stop();
    guard([&] {
        clearDropHighlight();
        QTreeWidgetItem* target = m_tree->itemAt(viewportPos);
        if (!target)
            return;
        // Climbs from a contract to its page, so dropping onto a contract files the dragged one on
        // that contract's page.
        while (target->parent() && !keyOf(target).startsWith(QLatin1Char('.')))
            target = target->parent();
        // Only a contract of this tree moves; a page, or a text dragged in from elsewhere, does not.
        QTreeWidgetItem* dragged = m_nodes.value(text);
        if (!dragged || isPage(dragged))
            return;
        moveContract(text, keyOf(target));
        select(dragged);
    });
}

void frmRateMonList::clearDropHighlight() {
    // When the key's node is gone, nothing is found and only the key is cleared.
    if (QTreeWidgetItem* item = m_nodes.value(m_dropHighlight))
        item->setBackground(0, Qt::white);
    m_dropHighlight.clear();
}

void frmRateMonList::Timer1_Timer() {
    guard([&] {
        // One line step each tick, up while m_scrollDirection is negative and down otherwise.
        m_tree->verticalScrollBar()->triggerAction(m_scrollDirection < 0
                                                       ? QAbstractSlider::SliderSingleStepSub
                                                       : QAbstractSlider::SliderSingleStepAdd);
    });
}

void frmRateMonList::tmrRedrawTreeView_Timer() {
    guard([&] {
        // Every node is whitened each tick, so a drop highlight lasts until the next tick after
        // the pointer leaves that node.
        for (QTreeWidgetItem* item : std::as_const(m_nodes)) {
            if (item->background(0).color() != Qt::white)
                item->setBackground(0, Qt::white);
        }
    });
}

bool frmRateMonList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // No shortcut of a window around takes a key from the list.
        event->accept();
        // Accepting the override makes Qt deliver the key as a KeyPress, which this filter then
        // takes, instead of firing a shortcut.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Every key press on the tree or the hide button goes to Form_KeyDown and is consumed, so
        // those controls never handle keys themselves.
        Form_KeyDown(key->key(), key->modifiers());
        return true;
    }
    return ChildFrame::eventFilter(watched, event);
}

void frmRateMonList::keyPressEvent(QKeyEvent* event) {
    Form_KeyDown(event->key(), event->modifiers());
    event->accept();
}

void frmRateMonList::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    guard([&] {
        // Only Shift, Ctrl, Alt and Meta count, so the keypad flag does not stop an F-key
        // combination from matching.
        const Qt::KeyboardModifiers held =
            modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // n is the F-key's number, F1 giving 1, and 0 for any other key. Ctrl+F3 moves the
        // selected contract to page 3, Shift+F3 shows page 3, and plain F3 focuses the third tile
        // shown. F-keys past the page count serve only the tiles.
        const int n = key >= Qt::Key_F1 && key <= Qt::Key_F35 ? key - Qt::Key_F1 + 1 : 0;
        if (n >= 1 && n <= kRateMonPageCount && held == Qt::ControlModifier) {
            moveSelectedTo(ratePageKey(n));
        } else if (n >= 1 && n <= kRateMonPageCount && held == Qt::ShiftModifier) {
            setCurrentPage(ratePageKey(n));
            cmdShow_Click();
        } else if (n >= 1 && held == Qt::NoModifier) {
            if (frmRateMonNewVersion* tile = keyTile(kKeyF1 - 1 + n))
                focusTile(tile);
        } else if (key == Qt::Key_Delete) {
            // Delete files the selected contract on the hidden page, whatever modifiers are held.
            moveSelectedTo(kHiddenPage);
        } else if (key == Qt::Key_Slash && modifiers.testFlag(Qt::KeypadModifier)) {
            // Keypad slash brings the focus back to the tree.
            focusList();
        }
    });
}

void frmRateMonList::focusTile(frmRateMonNewVersion* tile) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(tile->frameWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    // The tile's sub-window is activated first so its txtLots field can take the focus.
    tile->txtLots()->setFocus(Qt::ShortcutFocusReason);
}

void frmRateMonList::focusList() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frameWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    m_tree->setFocus(Qt::ShortcutFocusReason);
}

void frmRateMonList::restorePlace() {
    clsIniFile window;
    window.setFullPath(m_monitor.windowFile());
    window.setSectionName(RateMonitorFiles::kListSection);
    const auto twips = [&window](const char* key) {
        bool ok = false;
        const int value = window.GetString(QLatin1String(key), QString()).toInt(&ok);
        // A place far off any screen is no place to restore.
        return ok && value >= 0 && value <= 150000 ? value : 0;
    };
    int left = twips("Left");
    int top = twips("Top");
    showIniError(m_boxes, window);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frameWidget()); sub && sub->mdiArea()) {
        const QSize area = sub->mdiArea()->viewport()->size();
        // A stored place that would leave under 40 pixels of the window inside the area goes back
        // to 0 on that side; an area of size 0 skips the check.
        if (area.width() > 0 && twipsToPixels(left) > area.width() - 40)
            left = 0;
        if (area.height() > 0 && twipsToPixels(top) > area.height() - 40)
            top = 0;
    }
    placeTwips(left, top, kWidth, kHeight);
    // The size is fixed after placing, so the border stays fixed.
    frameWidget()->setFixedSize(frameWidget()->size());
}

void frmRateMonList::Form_QueryUnload() {
    // Two guards, so the tiles are still unloaded when writing the pages fails; the pages are
    // written before the tiles go.
    guard([&] { m_monitor.writePages(); });
    guard([&] {
        m_keyTiles.clear();
        m_monitor.unloadTiles();
    });
}

void frmRateMonList::Form_Unload() {
    // Runs once per load, since Form_Load clears the flag again.
    if (m_unloaded)
        return;
    m_unloaded = true;
    guard([&] {
        m_tree->clear();
        m_nodes.clear();
        emit menuEntryEnabled();
        QWidget* frame = frameWidget();
        // A minimized frame is restored first, so the geometry written is its normal place.
        if (frame->isMinimized())
            frame->showNormal();
        writeWindowFile();
        m_tmrRedraw.stop();
        m_timer1.stop();
    });
}

void frmRateMonList::writeWindowFile() {
    QWidget* frame = frameWidget();
    clsIniFile window;
    window.setFullPath(m_monitor.windowFile());
    window.setSectionName(RateMonitorFiles::kListSection);
    const QRect place = frame->geometry();
    // Sizes and places are written in twips, pixels times kTwipsPerPixel, which is the unit
    // restorePlace reads.
    window.PutString(QStringLiteral("Width"), QString::number(place.width() * kTwipsPerPixel));
    window.PutString(QStringLiteral("Height"), QString::number(place.height() * kTwipsPerPixel));
    window.PutString(QStringLiteral("Top"), QString::number(place.top() * kTwipsPerPixel));
    window.PutString(QStringLiteral("Left"), QString::number(place.left() * kTwipsPerPixel));
    window.PutString(QStringLiteral("OnScreen"),
                     frame->isHidden() ? QStringLiteral("False") : QStringLiteral("True"));
    // The hidden page is never written, so ShowPage keeps the last numbered page shown.
    if (m_currentPage != kHiddenPage)
        window.PutString(QStringLiteral("ShowPage"), m_currentPage);
    showIniError(m_boxes, window);
}
