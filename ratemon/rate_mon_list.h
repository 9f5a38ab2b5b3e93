// frmRateMonList, the rate monitor list: the twelve pages and the hidden page as a tree of contracts,
// moved between pages by dragging or with Ctrl+F1..F12 and Delete, one page's tiles shown at a time
// (Shift+F1..F12 or a double click on a page), F1..F12 focusing the tiles of the page shown. The
// window sees every key before its controls and consumes it. Loading it creates the tiles; unloading
// it writes the pages and the window's place and last page, and unloads the tiles. The terminal
// loads it from the Rate Monitor menu entry and unloads it at the user's disconnect.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>

#include "shell/child_frame.h"
#include "shell/routine_name.h"

class QComboBox;
class QMimeData;
class QPushButton;
class frmRateMonNewVersion;

namespace qv {
class MessageBoxService;
class RateMonitor;

// The tree of tvwRateMon: it reports the mouse presses, double clicks and the drag and drop of its
// nodes to the list, which decides; its own drag and drop and auto-scroll are off.
class RateMonTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit RateMonTree(QWidget* parent = nullptr);

signals:
    // Positions are in the viewport's pixels.
    void mousePressed(const QPoint& pos);
    void doubleClicked();
    void dragStarting();
    void dragMovedTo(const QPoint& pos);
    void dragLeft();
    void dropped(const QPoint& pos, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace qv

class frmRateMonList : public qv::ChildFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 2850;
    static constexpr int kHeight = 8220;
    static constexpr int kAutoScrollInterval = 50;
    static constexpr int kRedrawInterval = 1000;
    // The drag-over zones of the auto-scroll, in twips from the tree's top and bottom.
    static constexpr int kScrollUpZone = 100;
    static constexpr int kScrollDownZone = 200;
    // Virtual key code of F1: RateMonKeyDict holds code 111 + i for the i-th contract of the page.
    static constexpr int kKeyF1 = 112;

    frmRateMonList(qv::RateMonitor& monitor, qv::MessageBoxService& boxes, QWidget* parent = nullptr);

    // The pages, a tile and a node for each contract of RateDict on its page, then the page the
    // user last showed (or the first), displayed.
    void Form_Load();
    // Writes every contract's page and unloads the tiles.
    void Form_QueryUnload();
    // Empties the tree, enables the menu entry again and writes the window's place and last page.
    void Form_Unload();

    // The page display: the tiles of the current page in tree order, each under its F-key.
    void cmdShow_Click();
    // Enables the menu entry and hides the list; the tiles stay.
    void cmdHide_Click();

    const QString& currentPage() const { return m_currentPage; }
    void setCurrentPage(const QString& page);
    // Moves a contract's node to a page (re-sorted) and files the contract there.
    void moveContract(const QString& code, const QString& page);

    QTreeWidget* tvwRateMon() const { return m_tree; }
    QTreeWidgetItem* node(const QString& key) const { return m_nodes.value(key, nullptr); }
    // The selected node, or null.
    QTreeWidgetItem* selectedNode() const;
    // RateMonKeyDict: the tile under a virtual key code (112 for F1), or null.
    frmRateMonNewVersion* keyTile(int code) const;
    QTimer& Timer1() { return m_timer1; }
    QTimer& tmrRedrawTreeView() { return m_tmrRedraw; }
    // Scrolling direction the auto-scroll chose: -1 up, 1 down.
    int scrollDirection() const { return m_scrollDirection; }

    void Timer1_Timer();
    void tmrRedrawTreeView_Timer();
    // A key that reached the window; virtual code semantics (F1..F12, Delete, keypad "/").
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // The drag data of the selected node: its key as text (null when nothing is selected).
    QMimeData* dragData() const;
    // The tree's events: a press selects the node under it (or none), a click on a page makes it the
    // current page, a double click on a page other than the hidden one shows that page, a drag
    // carries the selected node's key.
    void tvwRateMon_MouseDown(const QPoint& viewportPos);
    void tvwRateMon_NodeClick(QTreeWidgetItem* item);
    void tvwRateMon_DblClick();
    void tvwRateMon_OLEStartDrag();
    void tvwRateMon_OLEDragOver(const QPoint& viewportPos);
    void tvwRateMon_OLEDragDrop(const QPoint& viewportPos, const QString& text);

signals:
    // cmdHide and the unload give the Rate Monitor menu entry back.
    void menuEntryEnabled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void layoutControls() override;

private:
    // Runs body; a fault goes to the error log naming the routine the call stands in.
    bool guard(const std::function<void()>& body, qv::SourceLocation where = qv::SourceLocation::current());
    QTreeWidgetItem* addNode(QTreeWidgetItem* page, const QString& key);
    void insertSorted(QTreeWidgetItem* page, QTreeWidgetItem* child);
    void select(QTreeWidgetItem* item);
    void moveSelectedTo(const QString& page);
    void focusTile(frmRateMonNewVersion* tile);
    void focusList();
    void placeTile(frmRateMonNewVersion* tile, int slot);
    void restorePlace();
    void writeWindowFile();
    void clearDropHighlight();

    qv::RateMonitor& m_monitor;
    qv::MessageBoxService& m_boxes;
    QPushButton* m_cmdHide;
    qv::RateMonTree* m_tree;
    QComboBox* m_cboRateMonPage;
    QPushButton* m_cmdShow;
    QTimer m_tmrRedraw;
    QTimer m_timer1;
    int m_scrollDirection = 0;
    QString m_currentPage;
    QHash<QString, QTreeWidgetItem*> m_nodes;
    QString m_dropHighlight;  // the node marked under a drag
    std::map<int, QPointer<frmRateMonNewVersion>> m_keyTiles;
    bool m_unloaded = false;
};
