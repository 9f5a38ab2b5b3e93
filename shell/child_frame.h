// ChildFrame, the one frame every child window of the main window stands in: its form name (the
// objectName and the error reports' "Form = "), the window icon and the disabled close box, the
// placement in twips (always within the visible work area), the orange close strip along the top that hides
// the window, the resize rule that stretches the strip and the window's body, and bringing the window to the
// front. A window that sits in an MDI sub-window is placed, sized and shown through the sub-window.
// RedrawPause is the scoped "redraw off, then on" of a grid.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;

namespace qv {

class ErrorReporter;
class Grid;

class ChildFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCloseStripHeightTwips = 330;

    ChildFrame(ErrorReporter& errors, const QString& formName, QWidget* parent = nullptr);

    const QString& formName() const { return m_formName; }
    ErrorReporter& errors() const { return m_errors; }

    // The sub-window when the window sits in one, else the window itself.
    QWidget* frameWidget();
    // Hide, then show: an open window comes to the front.
    void showInFront();
    // A window in a sub-window stands wholly inside the visible part of the work area: moved in,
    // and shrunk only where it is larger than that area. Done on every placement and every show.
    void keepInView();
    // The close strip; null for a window without one.
    QPushButton* btnClose() const { return m_btnClose; }

signals:
    // The close strip hid the window.
    void closedByButton();

protected:
    // How the strip and the body follow the window's outer size (frame and title bar included, as
    // the placement is given): both (width - widthMargin) wide, the body (height - heightMargin)
    // high; a window narrower than narrowerThan becomes widenTo wide (0: no such rule).
    struct ResizeRule {
        int widthMargin = 125;
        int heightMargin = 0;
        int narrowerThan = 0;
        int widenTo = 0;
    };

    // Adds the orange "btnClose" strip at the top; a click hides the window and says so.
    QPushButton* addCloseStrip();
    // osmeria.ico from the picture folder, on the window and its sub-window.
    void setFrameIcon(const QString& imgFolder);
    // The window closes only through its own controls.
    void disableCloseBox();
    // Placement and size in twips; a negative top keeps the present top.
    void placeTwips(int left, int top, int width, int height);
    // body (usually the grid) follows rule; it stands below the close strip unless setBodyTop says
    // otherwise.
    void setStretchRule(QWidget* body, ResizeRule rule);
    void setBodyTop(int pixels) { m_bodyTop = pixels; }
    // The outer size in twips.
    QSize outerSizeTwips();

    // Lays the controls out at the present size; called on every resize inside the error guard.
    // The default applies the stretch rule, then layoutExtra with the stretched width in pixels.
    virtual void layoutControls();
    virtual void layoutExtra(int /*width*/) {}
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void btnClose_Click();
    void fillMaximized();

    ErrorReporter& m_errors;
    QString m_formName;
    QPushButton* m_btnClose = nullptr;
    QPointer<QWidget> m_body;
    int m_bodyTop = 0;
    ResizeRule m_rule;
    bool m_hasRule = false;
};

// Pauses a grid's redraw for a scope: the changes made meanwhile are announced together when it
// ends. A grid already paused stays paused.
class RedrawPause {
public:
    explicit RedrawPause(Grid& grid);
    ~RedrawPause();
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

private:
    Grid& m_grid;
    bool m_was;
};

}  // namespace qv
