// The rate monitor in the words of the language file: the list window's caption, its Hide button
// and its page names, and the tiles' captions. Without words the program's own English texts stay
// (the other rate monitor tests run so).
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

#include "ratemon_fixture.h"
#include "shell/word_dict.h"
#include "tests/common/shipped_words.h"

using namespace qv;
using namespace qv::test;

namespace {

class RateMonWords : public ::testing::Test {
protected:
    void SetUp() override {
        qv::testing::readShippedWords(words);
        ASSERT_GT(words.count(), 0);
        env.monitor.setWords(&words);
        env.snapshot(
            {{.code = "EURUSD", .tradingCCY = '1', .notation = '1'},
             {.code = "XAGUSD", .tradingCCY = 'X', .notation = 'X'}},
            {{.code = "EURUSD", .bid = 1.2345, .ask = 1.2348}, {.code = "XAGUSD", .bid = 20.1, .ask = 20.2}});
    }

    RateMonEnv env;
    WordDict words{env.errors};
};

TEST_F(RateMonWords, TheListSpeaksTheWords) {
    frmRateMonList& list = env.loadList();
    EXPECT_EQ(list.windowTitle().toStdString(), "报价监视列表");
    EXPECT_EQ(list.findChild<QPushButton*>(QStringLiteral("cmdHide"))->text().toStdString(), "隐藏");
    QTreeWidget* tree = list.findChild<QTreeWidget*>(QStringLiteral("tvwRateMon"));
    ASSERT_EQ(tree->topLevelItemCount(), 13);
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "隐藏页");
    EXPECT_EQ(tree->topLevelItem(1)->text(0).toStdString(), "页面 1");
    EXPECT_EQ(tree->topLevelItem(12)->text(0).toStdString(), "页面 12");
    // The pages keep their keys: moving and showing go by them, not by the words.
    EXPECT_EQ(tree->topLevelItem(1)->data(0, Qt::UserRole).toString(), QStringLiteral(".P1"));
}

TEST_F(RateMonWords, TheTilesSpeakTheWords) {
    env.loadList();
    const frmRateMonNewVersion* eur = env.monitor.tile("EURUSD");
    const frmRateMonNewVersion* xag = env.monitor.tile("XAGUSD");
    ASSERT_TRUE(eur && xag);
    EXPECT_EQ(labelText(eur, "Label2").toStdString(), "手数");
    EXPECT_EQ(labelText(eur, "lblBuy").toStdString(), "买入  EUR");
    EXPECT_EQ(labelText(eur, "lblSell").toStdString(), "卖出  EUR");
    EXPECT_EQ(labelText(xag, "lblBuy").toStdString(), "买入");
    EXPECT_EQ(labelText(xag, "lblSell").toStdString(), "卖出");
    EXPECT_EQ(eur->findChild<QGroupBox*>(QStringLiteral("Frame2"))->title().toStdString(), "最高");
    EXPECT_EQ(eur->findChild<QGroupBox*>(QStringLiteral("Frame3"))->title().toStdString(), "最低");
}

}  // namespace
