// The program's message boxes: one open box per distinct text, so a fault or a warning that comes
// again while its box is still up brings that box forward instead of stacking another; the
// standard error boxes of one routine count as one text whatever second they carry.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include "shell/qt_message_box.h"
#include "shell/word_dict.h"
#include "shell_test_support.h"

namespace qv {
namespace {

class QtMessageBoxes : public ::testing::Test {
protected:
    QtMessageBoxes() {
        clock.setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
        parent.show();
    }

    // The boxes still open, oldest first.
    QList<QMessageBox*> open() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QMessageBox*> boxes;
        for (QMessageBox* box : parent.findChildren<QMessageBox*>(QStringLiteral("messageBox")))
            if (box->isVisible())
                boxes << box;
        return boxes;
    }

    QWidget parent;
    Clock clock;
    QtMessageBoxService qtBoxes{&parent};
    MessageBoxService& boxes = qtBoxes;
    ErrorLog log{QString(), clock};
    ErrorReporter errors{boxes, clock, log};
};

TEST_F(QtMessageBoxes, ARepeatWhileTheBoxIsOpenOpensNoOther) {
    const QString giveUp =
        QStringLiteral("Network has problem, please hit Disconnect in menu bar and Login again.");
    for (int tick = 0; tick < 5; ++tick)
        boxes.show(giveUp);
    ASSERT_EQ(open().size(), 1);
    EXPECT_EQ(open().front()->text(), giveUp);

    boxes.show(QStringLiteral("Logon Failed"));
    ASSERT_EQ(open().size(), 2);

    // Once the user has closed it, the same text opens a box again.
    open().front()->accept();
    ASSERT_EQ(open().size(), 1);
    boxes.show(giveUp);
    ASSERT_EQ(open().size(), 2);
    EXPECT_EQ(open().back()->text(), giveUp);
}

// The box's button speaks the terminal's language; without a word it keeps its own.
TEST_F(QtMessageBoxes, TheButtonSpeaksTheWords) {
    boxes.show(QStringLiteral("without words"));
    ASSERT_EQ(open().size(), 1);
    const QString own = open().back()->button(QMessageBox::Ok)->text();
    WordDict words(errors);
    qtBoxes.setWords(&words);
    boxes.show(QStringLiteral("first"));
    ASSERT_EQ(open().size(), 2);
    EXPECT_EQ(open().back()->button(QMessageBox::Ok)->text(), own);
    words.insert(QStringLiteral("B008"), QStringLiteral("确定"));
    boxes.show(QStringLiteral("second"));
    ASSERT_EQ(open().size(), 3);
    EXPECT_EQ(open().back()->button(QMessageBox::Ok)->text().toStdString(), "确定");
}

// A box with a short text is still wide enough for its title beside the frame's buttons, so the
// window manager does not cut the title to nothing.
TEST_F(QtMessageBoxes, AShortTextStillShowsTheTitle) {
    boxes.show(QStringLiteral("Logon Failed"), QStringLiteral("Quorvane"));
    ASSERT_EQ(open().size(), 1);
    QMessageBox* box = open().back();
    box->adjustSize();
    const int title = box->fontMetrics().horizontalAdvance(box->windowTitle());
    EXPECT_GE(box->width(), title + QtMessageBoxService::kFrameButtonsAllowance) << box->width();
    EXPECT_GE(box->width(), QtMessageBoxService::kMinimumWidth) << box->width();
}

TEST_F(QtMessageBoxes, ErrorBoxesOfOneRoutineAreOneBoxShowingTheLatestTime) {
    const ErrorScope global = ErrorScope::global();
    errors.report(global, QStringLiteral("AnalyzeData"), QStringLiteral("short body"),
                  QStringLiteral("  Case ID =50"));
    clock.advance(5);
    errors.report(global, QStringLiteral("AnalyzeData"), QStringLiteral("short body"),
                  QStringLiteral("  Case ID =50"));
    ASSERT_EQ(open().size(), 1);
    EXPECT_EQ(open().front()->text(),
              QStringLiteral("Error Detected: Modules = Global, Sub = AnalyzeData()  09:07:08  Case ID =50"));

    // Another message, or another routine, is another box.
    errors.report(global, QStringLiteral("AnalyzeData"), QStringLiteral("short body"),
                  QStringLiteral("  Case ID =42"));
    errors.report(ErrorScope::ofForm(QStringLiteral("frmMain")), QStringLiteral("Winsock1_DataArrival"),
                  QStringLiteral("bad id"));
    EXPECT_EQ(open().size(), 3);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A box stands centred on the child window in front and that window is in front again, and
// active, when the box closes.
TEST(QtMessageBoxPlace, CentredOnTheWindowInFrontWhichStaysInFront) {
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.setGeometry(0, 0, 780, 560);
    main.show();
    auto open = [area](const QRect& place) {
        QMdiSubWindow* sub = area->addSubWindow(new QWidget);
        sub->setGeometry(place);
        sub->show();
        return sub;
    };
    QMdiSubWindow* trades = open(QRect(0, 250, 700, 200));
    QMdiSubWindow* password = open(QRect(400, 20, 300, 200));
    area->setActiveSubWindow(password);
    QtMessageBoxService service(&main);

    static_cast<MessageBoxService&>(service).show(QStringLiteral("Error Detected: Form = frmChangePassword"));
    auto* box = main.findChild<QMessageBox*>(QStringLiteral("messageBox"));
    ASSERT_NE(box, nullptr);
    const QPoint centre = password->mapToGlobal(password->rect().center());
    const QPoint boxCentre = box->frameGeometry().center();
    EXPECT_LE((boxCentre - centre).manhattanLength(), 40)
        << boxCentre.x() << "," << boxCentre.y() << " for " << centre.x() << "," << centre.y();

    // Something else became active meanwhile (a list refreshed in front).
    area->setActiveSubWindow(trades);
    box->accept();
    QTest::qWait(20);
    EXPECT_EQ(area->activeSubWindow(), password);
    const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(order.back(), password);
}

}  // namespace
}  // namespace qv
