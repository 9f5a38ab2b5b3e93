// The order window and the cancel confirmation in the words of the language file (the simplified
// Chinese one the terminal ships): the advice's side, the lots limit of an order on a position, and
// the confirmation's caption and buttons.
#include <gtest/gtest.h>

#include "order_fixture.h"
#include "tests/common/shipped_words.h"

namespace qv::testing {
namespace {

class OrderWords : public OrderFixture {
protected:
    void SetUp() override {
        qv::testing::readShippedWords(words);
        ASSERT_GT(words.count(), 0);
    }
};

TEST_F(OrderWords, TheAdviceAndTheLotsLimitSpeakTheWords) {
    frmAddOrder& buy = openNew();
    EXPECT_EQ(control<QLabel>(buy, "lblAskBid")->text().toStdString(), "(卖出价)");

    frmAddOrder& w = openOnPosition(3, "EURUSD", Side::Buy, "101");
    EXPECT_EQ(control<QLabel>(w, "lblAskBid")->text().toStdString(), "(买入价)");
    control<QComboBox>(w, "comboOrderType")->setCurrentIndex(2);  // OCO: the second rate has its side too
    EXPECT_EQ(control<QLabel>(w, "lblOCOAskBid")->text().toStdString(), "(买入价)");
    control<QComboBox>(w, "comboOrderType")->setCurrentIndex(0);
    control<QLineEdit>(w, "txtLots")->setText(QStringLiteral("4"));
    control<QLineEdit>(w, "txtRate")->setText(QStringLiteral("1.09"));
    w.btnSubmit_Click();
    EXPECT_EQ(control<QLabel>(w, "lblMessage")->text().toStdString(), "请输入手数 <= 3");
}

TEST_F(OrderWords, TheCancelConfirmationSpeaksTheWords) {
    frmConfirmAddOrder& confirm = confirmWindow.show();
    EXPECT_EQ(confirm.windowTitle().toStdString(), "订单确认");
    EXPECT_EQ(control<QPushButton>(confirm, "btnOk")->text().toStdString(), "确定");
    EXPECT_EQ(control<QPushButton>(confirm, "btnCancal")->text().toStdString(), "取消");
}

}  // namespace
}  // namespace qv::testing
