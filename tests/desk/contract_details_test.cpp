// The contract details: every field of the contract list and of its price, the system parameters,
// the texts cleaned of NULs, a contract without a price, and the window's grid.
#include <gtest/gtest.h>

#include "desk/contract_details.h"
#include "market/contract_info.h"
#include "market/fx_record.h"
#include "session/session_state.h"
#include "shell/grid_view.h"
#include "shell/word_dict.h"
#include "tests/common/error_env.h"

namespace qv {
namespace {

// Builds one USDJPY contract, a suspended price for it and two system parameters. Each test reads
// them through contractDetailLines or through the window's grid.
struct ContractDetailsTest : ::testing::Test {
    ContractDetailsTest() {
        CContractInfo c;
        c.setContractFx("USDJPY");
        c.setTradingCCY("1");
        c.setContractSize(100000);
        // Ten bytes with trailing NULs, so the expected K024=JPY and K025=USD lines show the
        // padding stripped.
        c.setBoContractCode(std::string("JPY\0\0\0\0\0\0\0", 10));
        c.setCCY1(std::string("USD\0\0\0\0\0\0\0", 10));
        c.setCCY2("JPY");
        c.setRateDisplayNotationCode("2");
        c.setDecimalPlace(2);
        c.setShortCutKey(5);
        c.setFloatingPLConversionContract("USDJPY");
        // A quote method made of a single NUL is expected to show as the empty K036 value.
        c.setFloatingPLConversionContractQuoteMethod(std::string(1, '\0'));
        c.setMinOrderPips(15);
        c.setMaxOrderPips(1500);
        contracts.add(c);
        CFxRecord price;
        price.setContractID("USDJPY");
        price.setContractType(2);
        price.setActiveOrSuspend("S");
        price.setPriceDecimalPlace(3);
        // The whole part counts days and the .5 fraction is expected to show as 12:00:00 in the
        // K044 line.
        price.setLastUpdated(45356.0 + 0.5);
        rates.add("USDJPY", price);
        // These show after the K040 heading line, in the order they are set here.
        params.set(QStringLiteral("RollingPriceOutTime"), QStringLiteral("8"));
        params.set(QStringLiteral("DayEndTime"), QStringLiteral("04:00"));
    }

    testing::PinnedErrorEnv env;
    WordDict words{env.errors};
    ContractDictionary contracts;
    RateDictionary rates;
    SystemParamDictionary params;
};

// Only K028 and K039 get words here, so every other field appears as its bare key.
TEST_F(ContractDetailsTest, EveryFieldOfTheContractItsPriceAndTheParameters) {
    words.insert(QStringLiteral("K028"), QStringLiteral("Contract Size"));
    words.insert(QStringLiteral("K039"), QStringLiteral("Suspended"));
    const std::vector<DetailLine> lines =
        contractDetailLines(QStringLiteral("USDJPY"), contracts, rates, params, words);
    QStringList shown;
    for (const DetailLine& line : lines)
        shown << line.field + QLatin1Char('=') + line.value +
                     (line.heading ? QStringLiteral(" #") : QString());
    // A key without a word shows the key itself, as every caption does.
    EXPECT_EQ(shown, (QStringList{"K023=USDJPY",
                                  "K024=JPY",
                                  "K025=USD",
                                  "K026=JPY",
                                  "Contract Size=100,000",
                                  "K029=2",
                                  "K031=15",
                                  "K032=1500",
                                  "K027=1",
                                  "K033=2",
                                  "K030=5",
                                  "K035=USDJPY",
                                  "K036=",
                                  "K034=K042",
                                  "K037=Suspended",
                                  "K043=3",
                                  "K044=05/Mar/2024 12:00:00",
                                  "K040= #",
                                  "RollingPriceOutTime=8",
                                  "DayEndTime=04:00"}));
}

// XAUUSD is priced but absent from the contract list, so only K023 and the price's own fields
// appear.
TEST_F(ContractDetailsTest, AContractTheListDoesNotHoldShowsWhatItsPriceSays) {
    CFxRecord price;
    price.setContractID("XAUUSD");
    price.setActiveOrSuspend("A");
    // A value this far below zero is expected to leave K044 empty.
    price.setLastUpdated(-1e300);  // no date
    rates.add("XAUUSD", price);
    // With no parameters, neither the K040 heading nor any parameter line follows, which leaves
    // five lines.
    params.clear();
    QStringList shown;
    for (const DetailLine& line :
         contractDetailLines(QStringLiteral("XAUUSD"), contracts, rates, params, words))
        shown << line.field + QLatin1Char('=') + line.value;
    // "A" shows as the bare key K038, and the unset price decimal place shows as 0.
    EXPECT_EQ(shown, (QStringList{"K023=XAUUSD", "K034=", "K037=K038", "K043=0", "K044="}));
}

TEST_F(ContractDetailsTest, TheWindowFillsItsGridAndNamesTheContract) {
    words.insert(QStringLiteral("K019"), QStringLiteral("Contract Details"));
    words.insert(QStringLiteral("K021"), QStringLiteral("Item"));
    frmContractDetails window({contracts, rates, params, words, env.errors, QString()});
    window.Form_Load();
    window.showContract(QStringLiteral("USDJPY"));
    Grid& grid = *window.grdDetails();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Contract Details - USDJPY"));
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("Item"));
    // One header row plus the twenty detail lines of the first test.
    ASSERT_EQ(grid.rows(), 21);
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("JPY"));
    // Row 18 holds the K040 heading line, which is drawn bold.
    EXPECT_TRUE(grid.fontBold(18, 0));
    // Another contract refills the one window.
    window.showContract(QStringLiteral("NONE"));
    // NONE has neither a contract nor a price. Rows are the header, K023, the bold K040 heading
    // and the two parameters, since this fixture still holds them.
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("NONE"));
    EXPECT_TRUE(grid.fontBold(2, 0));
    EXPECT_FALSE(grid.fontBold(3, 0));
    // An unknown contract fills the grid without raising any message box.
    EXPECT_TRUE(env.boxes.shown().empty());
}

}  // namespace
}  // namespace qv
