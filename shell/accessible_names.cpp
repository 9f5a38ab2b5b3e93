#include "shell/accessible_names.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

namespace qv {

namespace {

// Marks a name given here, so it can be taken back when the control has its own.
constexpr const char* kGivenHere = "qvAccessibleNameGiven";

// Controls whose object name makes a poor name, by object name.
struct RoleName {
    const char* objectName;
    const char* name;
};
constexpr RoleName kRoleNames[] = {
    {"gridPriceFeed", "Price feed grid"},
    {"gridViewTraders", "Active trades grid"},
    {"gridViewOrders", "Active orders grid"},
    {"gridViewInactiveOrders", "Inactive orders grid"},
    {"gridViewInactiveTraders", "Inactive trades grid"},
    {"gridViewAllOpenPos", "Open positions grid"},
    {"txtLots", "Lots"},
    {"txtUserName", "User name"},
    {"txtPassword", "Password"},
    {"lstOpenPositionBuy", "Open buy positions"},
    {"lstOpenPositionSell", "Open sell positions"},
    {"listBid", "Bid quotes"},
    {"listAsk", "Ask quotes"},
    {"picEng", "English"},
    {"picChi", "Simplified Chinese"},
    {"picTB", "Traditional Chinese"},
    {"picDemoLogo", "Demo site"},
    {"sbrStatusPanel2", "Connection"},
    {"tvwRateMon", "Rate monitor pages"},
    {"grdJournal", "Journal grid"},
    {"txtHKID", "Identity card number"},
    {"txtCCY", "Currency"},
    {"picConnection", "Connection"},
};

// The prefixes the windows give their controls' object names.
const QStringList& prefixes() {
    static const QStringList list{
        QStringLiteral("grid"), QStringLiteral("txt"), QStringLiteral("lbl"),  QStringLiteral("cmd"),
        QStringLiteral("btn"),  QStringLiteral("lst"), QStringLiteral("list"), QStringLiteral("chk"),
        QStringLiteral("opt"),  QStringLiteral("op"),  QStringLiteral("cbo"),  QStringLiteral("cmb"),
        QStringLiteral("img"),  QStringLiteral("pic"), QStringLiteral("fra"),  QStringLiteral("sbr"),
        QStringLiteral("frm"),  QStringLiteral("dtp"), QStringLiteral("spn"),  QStringLiteral("tab"),
        QStringLiteral("pnl"),  QStringLiteral("lin"), QStringLiteral("shp"),  QStringLiteral("ctl"),
        QStringLiteral("grd"),  QStringLiteral("tvw"), QStringLiteral("DT"),   QStringLiteral("page"),
    };
    return list;
}

// "PriceFeed2" -> "Price feed 2", "PLValue" -> "PL value", "OK" -> "OK".
QString words(const QString& name) {
    static const QRegularExpression boundary(
        QStringLiteral("(?<=[a-z])(?=[A-Z0-9])|(?<=[A-Z])(?=[A-Z][a-z])|(?<=[0-9])(?=[A-Za-z])|[_\\s]+"));
    QStringList parts = name.split(boundary, Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const bool acronym = parts[i].size() > 1 && parts[i] == parts[i].toUpper();
        if (!acronym)
            parts[i] = parts[i].toLower();
    }
    if (!parts.isEmpty())
        parts[0][0] = parts[0][0].toUpper();
    return parts.join(u' ');
}

QString roleNoun(QAccessible::Role role, const QString& prefix) {
    switch (role) {
        case QAccessible::Table:
            return prefix.startsWith(QLatin1String("l")) ? QStringLiteral("list") : QStringLiteral("grid");
        case QAccessible::List:
        case QAccessible::Tree:
            return QStringLiteral("list");
        case QAccessible::Graphic:
            return QStringLiteral("picture");
        default:
            return {};
    }
}

QString nameQtGives(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

void nameOne(QWidget* widget) {
    if (widget->property(kGivenHere).toBool()) {
        widget->setProperty(kGivenHere, false);
        widget->setAccessibleName(QString());
    }
    if (!widget->accessibleName().isEmpty())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface || !needsAccessibleName(iface->role()) || !nameQtGives(widget).isEmpty())
        return;
    // A text label speaks its text; one that shows nothing yet has nothing to say.
    if (iface->role() == QAccessible::StaticText)
        return;
    QString name = roleName(widget->objectName(), iface->role());
    if (name.isEmpty())
        name = widget->toolTip();
    if (name.isEmpty())
        return;
    widget->setAccessibleName(name);
    widget->setProperty(kGivenHere, true);
}

}  // namespace

QString roleName(const QString& objectName, QAccessible::Role role) {
    for (const RoleName& entry : kRoleNames) {
        if (objectName == QLatin1String(entry.objectName))
            return QString::fromLatin1(entry.name);
    }
    // Qt's own parts (qt_scrollarea_viewport, ...) say nothing a reader wants to hear.
    if (objectName.isEmpty() || objectName.startsWith(QLatin1String("qt_")))
        return {};
    QString prefix;
    for (const QString& candidate : prefixes()) {
        if (objectName.size() > candidate.size() && objectName.startsWith(candidate) &&
            objectName[candidate.size()].isUpper() && candidate.size() > prefix.size())
            prefix = candidate;
    }
    QString name = words(objectName.mid(prefix.size()));
    const QString noun = roleNoun(role, prefix);
    if (!noun.isEmpty() && !name.endsWith(noun, Qt::CaseInsensitive))
        name += u' ' + noun;
    return name;
}

bool needsAccessibleName(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Window:
        case QAccessible::Dialog:
        case QAccessible::Table:
        case QAccessible::List:
        case QAccessible::Tree:
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::SpinBox:
        case QAccessible::Graphic:
        case QAccessible::Slider:
        case QAccessible::ProgressBar:
        case QAccessible::StaticText:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
            return true;
        default:
            return false;
    }
}

void nameAccessibly(QWidget* root) {
    if (!root)
        return;
    nameOne(root);
    for (QWidget* child : root->findChildren<QWidget*>())
        nameOne(child);
}

void AccessibleNames::install() {
    qApp->installEventFilter(this);
}

bool AccessibleNames::eventFilter(QObject* watched, QEvent* event) {
    // Every widget is told when it is shown, children with their window, and again at each showing,
    // so one that gained its own text meanwhile gives the given name back.
    if (event->type() == QEvent::Show && watched->isWidgetType())
        nameOne(static_cast<QWidget*>(watched));
    // A button named here for want of a caption that has one now (the deal window's price buttons
    // get theirs after they are shown) is read by its caption from its next paint on: the name from
    // its role would hide what the button does. Only such buttons pay for the property look-up.
    if (event->type() == QEvent::Paint) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && !button->accessibleName().isEmpty() && !button->text().isEmpty() &&
            button->property(kGivenHere).toBool())
            nameOne(button);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qv
