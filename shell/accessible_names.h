// Accessible names for every window and control of the terminal, from one place. A screen reader
// reads a control's accessible name; Qt already takes it from a button's or a label's text, a
// window's title and an edit box's buddy label. What has none of these (grids, pictures, boxes
// without a label, buttons that show only a picture) gets a name from its role here: the table of
// role names in accessible_names.cpp by object name, else words made from the object name
// ("gridPriceFeed" is "Price feed grid", "txtLots" is "Lots"). AccessibleNames watches the whole
// application once and names a window's controls each time the window (or a child window of the
// work area) is shown; a name given by a window itself is never touched.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

class QWidget;

namespace qv {

// The name a control of this role and object name gets when Qt finds none: the role table's entry,
// else the object name's words (its lower-case prefix dropped) with the role's noun ("grid",
// "picture") where the words lack one. Empty when the object name says nothing.
QString roleName(const QString& objectName, QAccessible::Role role);

// The roles whose controls must carry a name: windows, grids and lists, buttons, boxes, pictures
// and labels. Containers and Qt's own scroll bars and headers are not among them.
bool needsAccessibleName(QAccessible::Role role);

// Names root and every widget inside it that lacks a name. Names given here before are taken back
// first, so a control whose text has come meanwhile is read by its text.
void nameAccessibly(QWidget* root);

class AccessibleNames : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Watches every widget of the application from now on.
    void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qv
