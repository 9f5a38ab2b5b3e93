// Screen readers and keyboards, over the whole terminal against the demo server: the accessible
// tree of every window (Qt's accessibility interfaces, child by child) has no unnamed control; the
// log-on, deal and order windows can be worked through with Tab alone, in the order of their
// layout; Enter on a price row opens the deal window as a double click does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "app/terminal.h"
#include "dealing/add_trade_window.h"
#include "shell/accessible_names.h"
#include "shell/grid_view.h"
#include "tests/common/controls.h"
#include "tests/e2e/terminal_test.h"

namespace qv {
namespace {

using namespace e2e;
using testing::control;

QString describe(QAccessibleInterface* iface) {
    QString path;
    QObject* object = iface->object();
    for (QObject* o = object; o; o = o->parent())
        path.prepend(QLatin1Char('/') + (o->objectName().isEmpty()
                                             ? QString::fromLatin1(o->metaObject()->className())
                                             : o->objectName()));
    return QStringLiteral("role %1 at %2")
        .arg(int(iface->role()))
        .arg(path.isEmpty() ? QStringLiteral("?") : path);
}

// Walks the accessible tree below iface, child by child, and lists each visible control of a role
// that must be named but has no name. Grids and lists are named as a whole; their cells are content.
// A text label with nothing to show has nothing to be read, and is passed over.
void collectUnnamed(QAccessibleInterface* iface, QStringList& unnamed, int& checked) {
    if (!iface || !iface->isValid() || iface->state().invisible)
        return;
    const QAccessible::Role role = iface->role();
    if (needsAccessibleName(role)) {
        ++checked;
        const bool emptyLabel = role == QAccessible::StaticText && iface->text(QAccessible::Value).isEmpty();
        if (iface->text(QAccessible::Name).trimmed().isEmpty() && !emptyLabel) {
            auto* label = qobject_cast<QLabel*>(iface->object());
            if (!(label && label->text().isEmpty() && label->pixmap().isNull()))
                unnamed << describe(iface);
        }
    }
    if (role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), unnamed, checked);
}

// The control of an object name below iface, found child by child as a screen reader walks the
// tree; null when the tree does not reach it.
QAccessibleInterface* findInTree(QAccessibleInterface* iface, const QString& objectName) {
    if (!iface || !iface->isValid())
        return nullptr;
    if (iface->object() && iface->object()->objectName() == objectName)
        return iface;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* found = findInTree(iface->child(i), objectName))
            return found;
    return nullptr;
}

// What a screen reader hears of a control: its name (a static text has nothing else on the bus).
QString heard(QWidget* window, const char* objectName) {
    QAccessibleInterface* iface =
        findInTree(QAccessible::queryAccessibleInterface(window), QString::fromLatin1(objectName));
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<not in the tree>");
}

class Accessibility : public TerminalTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startServerAndTerminal(demoServerArguments(3), QStringLiteral("DEMO01")));
        if (terminal)
            main().resize(1400, 1000);
    }

    void expectAllNamed(QWidget* window, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_NE(window, nullptr);
        QStringList unnamed;
        int checked = 0;
        collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed, checked);
        EXPECT_GT(checked, 0);
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();
    }

    void logOn() {
        QTest::keyClicks(loginDialog()->findChild<QLineEdit*>(QStringLiteral("txtPassword")),
                         QStringLiteral("demo1"));
        QTest::keyClick(loginDialog()->findChild<QLineEdit*>(QStringLiteral("txtPassword")), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return terminal->state().LoggedOn && terminal->state().InitialLoadDone; }, kWaitMs));
    }

    // The controls Tab reaches from the window's first one, in order, once round.
    QList<QWidget*> tabCycle(QWidget* window) {
        window->window()->activateWindow();
        QApplication::setActiveWindow(window->window());
        QList<QWidget*> order;
        QWidget* first = nullptr;
        for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
            if (window->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus)) {
                first = w;
                break;
            }
        }
        if (!first)
            return order;
        first->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 60; ++i) {
            QWidget* now = QApplication::focusWidget();
            if (!now || order.contains(now) || !window->isAncestorOf(now))
                break;
            order << now;
            QTest::keyClick(now, Qt::Key_Tab);
        }
        return order;
    }

    // Every enabled, visible control that takes Tab is reached, and no step goes back against the
    // layout: each goes to a later row or to the right (the next control of a row, or the top of a
    // column to the right). A step up and to the left is a Tab order that jumps about.
    void expectTabFollowsLayout(QWidget* window, const char* what) {
        SCOPED_TRACE(what);
        const QList<QWidget*> order = tabCycle(window);
        ASSERT_FALSE(order.isEmpty());
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
                !w->objectName().startsWith(QLatin1String("qt_")) && w->focusProxy() == nullptr) {
                // An exclusive radio group is one Tab stop: the arrow keys move inside it.
                auto* radio = qobject_cast<QAbstractButton*>(w);
                if (radio && radio->autoExclusive() && !radio->isChecked())
                    continue;
                EXPECT_TRUE(order.contains(w)) << w->objectName().toStdString() << " is not reached by Tab";
            }
        }
        for (qsizetype i = 1; i < order.size(); ++i) {
            const QRect from(order[i - 1]->mapTo(window, QPoint()), order[i - 1]->size());
            const QRect to(order[i]->mapTo(window, QPoint()), order[i]->size());
            const int tolerance = std::max(from.height(), to.height()) / 2;
            const bool lowerRow = to.center().y() > from.center().y() + tolerance;
            const bool rightward = to.left() > from.left();
            EXPECT_TRUE(lowerRow || rightward)
                << "Tab goes back from " << order[i - 1]->objectName().toStdString() << " to "
                << order[i]->objectName().toStdString();
        }
    }
};

TEST_F(Accessibility, EveryWindowNamesEveryControl) {
    ASSERT_NE(loginDialog(), nullptr);
    expectAllNamed(&main(), "main window with the log-on dialog");

    ASSERT_NO_FATAL_FAILURE(logOn());
    for (const QLatin1StringView name :
         {menu::RatePrice, menu::ActiveTrade, menu::InactiveTrade, menu::ActiveOrder, menu::InactiveOrders,
          menu::OpenPos, menu::ClientEnquiry, menu::Journal, menu::RateMonitorMaster, menu::AddNewOrder}) {
        QAction* action = main().menuItem(name);
        if (action && action->isEnabled())
            action->trigger();
        QTest::qWait(50);
    }
    // The deal window, by Enter on the first price row.
    Grid& prices = *terminal->priceFeed()->gridPriceFeed();
    prices.setFocus();
    prices.setCurrentIndex(prices.model()->index(0, 1));
    QTest::keyClick(&prices, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return terminal->dealWindow() != nullptr; }, kWaitMs))
        << "Enter on a price row did not open the deal window";
    QTest::qWait(200);
    for (QMdiSubWindow* sub : main().mdiArea()->subWindowList())
        expectAllNamed(sub, qPrintable(sub->widget() ? sub->widget()->objectName() : sub->objectName()));
    expectAllNamed(&main(), "main window with every list");
}

// With a screen reader listening, a quoted deal window is heard with its prices ("Bid 1.08440") and
// its price buttons by their captions, which say what each does; both follow the quote.
TEST_F(Accessibility, AQuotedDealWindowIsHeardWithItsPricesAndCaptions) {
    ASSERT_NO_FATAL_FAILURE(logOn());
    Grid& prices = *terminal->priceFeed()->gridPriceFeed();
    prices.setFocus();
    prices.setCurrentIndex(prices.model()->index(0, 1));
    QTest::keyClick(&prices, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return terminal->dealWindow() != nullptr; }, kWaitMs));
    frmAddTrade* w = terminal->dealWindow();
    QTest::qWait(100);
    EXPECT_EQ(heard(w, "lblBid"), QStringLiteral("Bid"));
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(control<QPushButton>(*w, "btnBid")),
                                    static_cast<QAbstractButton*>(control<QPushButton>(*w, "btnAsk"))}) {
        ASSERT_FALSE(button->text().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return heard(w, qPrintable(button->objectName())) == button->text(); }, kWaitMs))
            << heard(w, qPrintable(button->objectName())).toStdString();
    }

    control<QLineEdit>(*w, "txtLots")->setText(QStringLiteral("1"));
    QTest::mouseClick(control<QPushButton>(*w, "btnRequest"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [w] {
        return control<QPushButton>(*w, "btnBid")->isEnabled() &&
               !control<QuoteLabel>(*w, "lblBid")->text().isEmpty();
        },
        kWaitMs));
    QTest::qWait(200);
    for (const char* side : {"Bid", "Ask"}) {
        const QString name = QStringLiteral("lbl") + QLatin1String(side);
        const QString price =
            (QLatin1String(side) == QLatin1String("Bid") ? control<QuoteLabel>(*w, "lblBid")
                                                         : control<QuoteLabel>(*w, "lblAsk"))
                ->text();
        ASSERT_FALSE(price.isEmpty());
        EXPECT_EQ(heard(w, qPrintable(name)), QLatin1String(side) + u' ' + price);
    }
    // A new caption is what is heard from the button's next paint on.
    control<QPushButton>(*w, "btnBid")->setText(QStringLiteral("Sell now"));
    EXPECT_TRUE(QTest::qWaitFor([w] { return heard(w, "btnBid") == QStringLiteral("Sell now"); }, kWaitMs))
        << heard(w, "btnBid").toStdString();
}

TEST_F(Accessibility, TabWalksTheLogOnDealAndOrderWindowsInLayoutOrder) {
    ASSERT_NE(loginDialog(), nullptr);
    expectTabFollowsLayout(loginDialog(), "log-on dialog");
    ASSERT_NO_FATAL_FAILURE(logOn());

    Grid& prices = *terminal->priceFeed()->gridPriceFeed();
    prices.setFocus();
    prices.setCurrentIndex(prices.model()->index(0, 1));
    QTest::keyClick(&prices, Qt::Key_Enter);
    ASSERT_TRUE(QTest::qWaitFor([this] { return terminal->dealWindow() != nullptr; }, kWaitMs));
    expectTabFollowsLayout(terminal->dealWindow(), "deal window");

    main().menuItem(menu::AddNewOrder)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return terminal->orderWindow() != nullptr; }, kWaitMs));
    expectTabFollowsLayout(terminal->orderWindow(), "order window");
}

}  // namespace
}  // namespace qv
