// FrmClientEnquiry fed through the dispatcher as the terminal feeds it: the request and the waiting
// state at load, the title animation, a whole answer drawn page by page, the view buttons, the
// refresh and what it keeps, a refresh pressed again and again, the close, and a view that fails.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "enquiry/client_enquiry_window.h"
#include "market/contract_info.h"
#include "protocol/message_sink.h"
#include "session/session_state.h"
#include "shell/units.h"
#include "shell/word_dict.h"
#include "tests/enquiry/enquiry_test_support.h"

namespace qv {
namespace {

using namespace std::string_literals;
using Window = FrmClientEnquiry;

// The RGB triple that marks the button of the view a list is showing. Tests look for it as a
// substring of each button's style sheet, so it is checked present on one button and absent on its
// partner.
const QString kYellow = QStringLiteral("255, 255, 0");

// What a grid shows: the texts its model gives the view.
QString shown(const QTableView& grid, int row, int col) {
    // Reads the display role of the model cell, so the test sees the text the model gives the
    // view.
    return grid.model()->index(row, col).data().toString();
}

// The list grid's rows above its blank last row.
std::vector<QStringList> dataRows(const QTableView& grid) {
    return testing::listRows(*grid.model());
}

// The list grid shows no row but its blank last one.
bool onlyBlankRow(const QTableView& grid) {
    // True only for exactly one row whose every cell is an empty string. QStringList(n, QString())
    // builds the n empty texts the row is compared with, so the check follows the grid's column
    // count.
    return grid.model()->rowCount() == 1 &&
           testing::rowTexts(*grid.model(), 0) == QStringList(grid.model()->columnCount(), QString());
}

Qt::Alignment alignmentAt(const QTableView& grid, int row, int col) {
    // The alignment role is read back as an int and turned into flags. Callers mask with one
    // horizontal flag, so a vertical flag stored with it does not change the result.
    return Qt::Alignment(grid.model()->index(row, col).data(Qt::TextAlignmentRole).toInt());
}

// Each test gets a new window over these fixtures, already past Form_Load. One request has been
// sent and the wait has begun before the test body runs.
class ClientEnquiryWindow : public ::testing::Test {
protected:
    ClientEnquiryWindow() {
        // Only these keys are in the dictionary. The tests expect keys left out, such as several
        // tab captions and row labels, to be shown as the key itself.
        for (const auto& [key, text] :
             std::initializer_list<std::pair<const char*, const char*>>{{"C062", "Client Enquiry"},
                                                                        {"C063", "Client Portfolio"},
                                                                        {"C064", "Loading"},
                                                                        {"C067", "General"},
                                                                        {"C083", "Summary"},
                                                                        {"C084", "Detail"},
                                                                        {"C197", "Opening"},
                                                                        {"C209", "Margin Status"},
                                                                        {"T002", "Contract"}})
            words.insert(QLatin1String(key), QLatin1String(text));
        // The one contract the answers use. Its four decimal places are why its rates are drawn as
        // 1.1000 and 2.0000.
        CContractInfo eur;
        eur.setContractFx("EURUSD");
        eur.setDecimalPlace(4);
        eur.setRateDisplayNotationCode("1");
        contracts.add(eur);
        // The client code the request carries and the account number label shows.
        session.CurrentClientCode = QStringLiteral("DEMO01");
        window = std::make_unique<Window>(
            ClientEnquiryContext{env.enquiry, words, env.errors, contracts, sink, session, QString()});
        // Every test starts from here, with the request already in the sink and the window
        // disabled.
        window->Form_Load();
    }

    // findChild matches by object name and returns nullptr when no child has it; the tests
    // dereference the result without a check.
    QLineEdit* box(const char* name) { return window->findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return window->findChild<QPushButton*>(QLatin1String(name)); }

    // Requests sent so far: each is 37 bytes (header and a body of 33).
    int requestsSent() const { return static_cast<int>(sink.bytes().size() / 37); }

    // Feeds a complete answer in the order the dispatcher takes it: the start, the account record,
    // the currency balances with their end, each list followed by its end marker, and the enquiry
    // end last.
    void feedAnswer() {
        env.feed(msg::EnquiryStart);
        // The account body is 189 bytes, with fields at the offsets the decode tests check. Equity
        // is written as 0.0 so that a zero is seen drawn as 0.00.
        testing::ByteImage account(189);
        account.text(0, "DEMO01").text(15, "Chan Tai Man").text(50, "A123456(7)").text(75, "+852 2100 0001");
        account.text(104, "USD").f64(96, 101234.5).f64(109, -1234.5).f64(117, 0.0).f64(165, 1e7);
        env.feed(msg::AccountRecord, account);
        // Two currencies give the balance grid three columns: the label column, then one per
        // currency in the order fed.
        env.feed(msg::CurrencyBalance, testing::currencyBody("USD", 100000));
        env.feed(msg::CurrencyBalance, testing::currencyBody("HKD", -5));
        env.feed(msg::CurrencyBalanceEnd);
        // Lots 1, 1 and 10 at rates 1, 2 and 3 summarise to 12.0 lots at 2.0000, the plain mean of
        // the rates; weighting by lots would give 33 / 12 = 2.75.
        env.feed(msg::DayTrade, testing::dayTradeBody("EURUSD", "300001", 1, 1.0));
        env.feed(msg::DayTrade, testing::dayTradeBody("EURUSD", "300002", 1, 2.0));
        env.feed(msg::DayTrade, testing::dayTradeBody("EURUSD", "300003", 10, 3.0));
        env.feed(msg::DayTradeEnd);
        env.feed(msg::DailyLiquidation, testing::liquidationBody("EURUSD", -2, 1.1, 1.09, 200));
        env.feed(msg::DailyLiquidationEnd);
        // A buy of 2 lots and a sell of 2 lots. The summary shows 1.1500 (the mean of 1.10 and
        // 1.20), 1.1300 (the revaluation rate of the later lot) and 26.00 (the profit 40 - 14).
        env.feed(msg::Outstanding,
                 testing::outstandingBody("EURUSD", "1000001", 2, 1.10, 1.12, 40, "20240301"));
        env.feed(msg::Outstanding,
                 testing::outstandingBody("EURUSD", "1000002", -2, 1.20, 1.13, -14, "20240304"));
        env.feed(msg::OutstandingEnd);
        // Two deposits and a withdrawal with a negative amount; the second and third have no
        // cheque number, which is drawn as an empty cell.
        env.feed(msg::CashMovement, testing::depositBody("20240201", "D1", "CHQ1", "USD", 70000, "20240202"));
        env.feed(msg::CashMovement, testing::depositBody("20240219", "D2", "", "USD", 40000, "20240220"));
        env.feed(msg::CashMovement, testing::depositBody("20240229", "W3", "", "USD", -10000, "20240301"));
        env.feed(msg::CashMovementEnd);
        env.feed(msg::EnquiryEnd);
    }

    testing::EnquiryEnv env;
    // Members are built in declaration order, so env exists before words takes its error reporter.
    WordDict words{env.errors};
    ContractDictionary contracts;
    RecordingSink sink;
    SessionState session;
    // Declared last so it is destroyed first, while the sink, session, contracts and dictionary it
    // was given still exist.
    std::unique_ptr<Window> window;
};

TEST_F(ClientEnquiryWindow, LoadingSendsTheRequestAndWaitsDisabledWithItsTitleMoving) {
    EXPECT_EQ(requestsSent(), 1);
    // The message id goes out little-endian, so the first byte is its low byte, 106.
    EXPECT_EQ(sink.bytes()[0], 106);
    EXPECT_TRUE(env.enquiry.EnquiryInProgress);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(window->cmdEnquiry()->isEnabled());
    EXPECT_FALSE(window->btnClose()->isEnabled());
    // While waiting, a 250 ms timer moves the title; the title test calls its slot by hand instead
    // of waiting for it.
    EXPECT_TRUE(window->tmrLoading().isActive());
    EXPECT_EQ(window->tmrLoading().interval(), 250);
    EXPECT_EQ(window->lblTitle()->text(), QStringLiteral("Loading"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblACNum"))->text(), QStringLiteral("DEMO01"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Client Enquiry"));
    EXPECT_EQ(window->objectName(), QStringLiteral("FrmClientEnquiry"));
    QTabWidget* tab = window->tabClientPortfolio();
    ASSERT_EQ(tab->count(), 6);
    const QStringList captions{"General", "C102", "C082", "C089", "C093", "C097"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tab->tabText(i), captions[i]);
    EXPECT_EQ(button("btnDTSum")->text(), QStringLiteral("Summary"));
    EXPECT_EQ(button("btnOPDetail")->text(), QStringLiteral("Detail"));
    EXPECT_EQ(testing::headerTexts(*window->grdDayTradeList()->model()),
              (QStringList{"Contract", "C085", "T003", "T004", "C088"}));
    EXPECT_TRUE(onlyBlankRow(*window->grdDayTradeList()));
    // Widths are given in twips and converted for the screen, so the expected values go through
    // the same conversion.
    EXPECT_EQ(window->grdDayTradeList()->columnWidth(4), twipsToPixels(1800));
    EXPECT_EQ(window->grdOutstandingPosition()->columnWidth(7), twipsToPixels(1300));
    QTableView& balances = *window->grdCCYBalance();
    // Before any answer the balance grid has only its 13 row labels in one column. Row 6 shows its
    // key because that word is not in the dictionary.
    EXPECT_EQ(balances.model()->rowCount(), 13);
    EXPECT_EQ(balances.model()->columnCount(), 1);
    EXPECT_EQ(shown(balances, 0, 0), QStringLiteral("Opening"));
    EXPECT_EQ(shown(balances, 6, 0), QStringLiteral("C203"));
    EXPECT_EQ(shown(balances, 12, 0), QStringLiteral("Margin Status"));
    EXPECT_EQ(balances.columnWidth(0), twipsToPixels(2000));
    EXPECT_TRUE(box("txtAvailableFund")->isReadOnly());
    EXPECT_TRUE(env.boxes.shown().empty());
}

// "Loading" is seven characters, so thirteen ticks bring the title to 20. The next tick puts it
// back to the bare word instead of adding a fourteenth arrow.
TEST_F(ClientEnquiryWindow, TheTitleGrowsAnArrowATickAndFallsBackAtTwentyCharacters) {
    for (int tick = 1; tick <= 13; ++tick) {
        window->tmrLoading_Timer();
        EXPECT_EQ(window->lblTitle()->text(), QStringLiteral("Loading") + QString(tick, u'>'));
    }
    ASSERT_EQ(window->lblTitle()->text().size(), 20);
    window->tmrLoading_Timer();
    EXPECT_EQ(window->lblTitle()->text(), QStringLiteral("Loading"));
}

TEST_F(ClientEnquiryWindow, AWholeAnswerFillsEveryPageAndEndsTheWait) {
    feedAnswer();
    // On failure the stream prints the text of the last box shown.
    EXPECT_TRUE(env.boxes.shown().empty()) << env.boxes.lastText().toStdString();

    // The decoded name is padded with blanks to its field width, hence the trim.
    EXPECT_EQ(box("txtClientName")->text().trimmed(), QStringLiteral("Chan Tai Man"));
    EXPECT_EQ(box("txtHKID")->text(), QStringLiteral("A123456(7)"));
    EXPECT_EQ(box("txtHomeTel")->text(), QStringLiteral("+852 2100 0001"));
    EXPECT_EQ(box("txtCCY")->text(), QStringLiteral("USD"));
    // Amounts get thousands separators and two decimals, and the exposure written as 1e7 comes out
    // as 10,000,000.00.
    EXPECT_EQ(box("txtBalance")->text(), QStringLiteral("101,234.50"));
    EXPECT_EQ(box("txtProfitLoss")->text(), QStringLiteral("-1,234.50"));
    EXPECT_EQ(box("txtEquity")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(box("txtExposure")->text(), QStringLiteral("10,000,000.00"));
    EXPECT_EQ(box("txtBalance")->alignment() & Qt::AlignRight, Qt::AlignRight);

    QTableView& balances = *window->grdCCYBalance();
    ASSERT_EQ(balances.model()->columnCount(), 3);
    // The first header is blank because the first column holds the row labels.
    EXPECT_EQ(testing::headerTexts(*balances.model()), (QStringList{"", "USD", "HKD"}));
    EXPECT_EQ(shown(balances, 0, 1), QStringLiteral("100,000.00"));
    EXPECT_EQ(shown(balances, 12, 2), QStringLiteral("7.00"));
    EXPECT_EQ(alignmentAt(balances, 12, 2) & Qt::AlignRight, Qt::AlignRight);
    // Redrawing with currencies keeps the label column and each currency column at 2000 twips.
    EXPECT_EQ(balances.columnWidth(0), twipsToPixels(2000));
    EXPECT_EQ(balances.columnWidth(2), twipsToPixels(2000));

    // Day trades in summary: buys averaged without weights, the empty sell side drawn too.
    EXPECT_EQ(dataRows(*window->grdDayTradeList()),
              (std::vector<QStringList>{{"EURUSD", "", "12.0", "", "2.0000"},
                                        {"EURUSD", "", "", "0.0", "0.0000"}}));
    // The summary is the view a list shows after its end marker, with its button marked yellow.
    EXPECT_EQ(window->view(Window::PortfolioList::DayTrades), Window::ListView::Summary);
    EXPECT_TRUE(button("btnDTSum")->styleSheet().contains(kYellow));
    EXPECT_FALSE(button("btnDTDetail")->styleSheet().contains(kYellow));
    // Lot counts carry one decimal, rates the contract's four and profit two, as in the day trade
    // and outstanding rows.
    EXPECT_EQ(dataRows(*window->grdDailyLiquidationList()),
              (std::vector<QStringList>{{"EURUSD", "-2.0", "1.1000", "1.0900", "200.00"}}));
    // Both sides of two lots: the net average 1.15, the last revaluation rate, the profit summed.
    EXPECT_EQ(dataRows(*window->grdOutstandingPosition()),
              (std::vector<QStringList>{{"EURUSD", "", "2.0", "-2.0", "1.1500", "1.1300", "26.00", ""}}));
    // Dates are redrawn as day, short month name and four-digit year, and the rows run from the
    // last fed to the first.
    EXPECT_EQ(dataRows(*window->grdInOut()),
              (std::vector<QStringList>{{"29/Feb/2024", "W3", "", "USD", "-10,000.00", "01/Mar/2024"},
                                        {"19/Feb/2024", "D2", "", "USD", "40,000.00", "20/Feb/2024"},
                                        {"01/Feb/2024", "D1", "CHQ1", "USD", "70,000.00", "02/Feb/2024"}}));
    // Redrawing a list keeps its columns' widths.
    EXPECT_EQ(window->grdDayTradeList()->columnWidth(4), twipsToPixels(1800));

    // The enquiry end restores the portfolio title, stops the timer, re-enables the window and its
    // two buttons, and clears the shared in-progress flag.
    EXPECT_EQ(window->lblTitle()->text(), QStringLiteral("Client Portfolio"));
    EXPECT_FALSE(window->tmrLoading().isActive());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->cmdEnquiry()->isEnabled());
    EXPECT_TRUE(window->btnClose()->isEnabled());
    EXPECT_FALSE(env.enquiry.EnquiryInProgress);
}

TEST_F(ClientEnquiryWindow, TheViewButtonsSwitchBetweenDetailAndSummary) {
    feedAnswer();
    // The window is shown and the tab holding the buttons made current before the clicks, so they
    // land on visible widgets.
    window->show();
    window->tabClientPortfolio()->setCurrentIndex(4);
    QTest::mouseClick(button("btnOPDetail"), Qt::LeftButton);
    EXPECT_EQ(window->view(Window::PortfolioList::Outstanding), Window::ListView::Detail);
    EXPECT_TRUE(button("btnOPDetail")->styleSheet().contains(kYellow));
    EXPECT_FALSE(button("btnOPSum")->styleSheet().contains(kYellow));
    // The detail view draws one row per position, each with its reference and date and its lots in
    // the buy or sell column by sign.
    EXPECT_EQ(dataRows(*window->grdOutstandingPosition()),
              (std::vector<QStringList>{
                  {"EURUSD", "1000001", "2.0", "", "1.1000", "1.1200", "40.00", "01/Mar/2024"},
                  {"EURUSD", "1000002", "", "-2.0", "1.2000", "1.1300", "-14.00", "04/Mar/2024"}}));
    EXPECT_EQ(alignmentAt(*window->grdOutstandingPosition(), 0, 6) & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(alignmentAt(*window->grdOutstandingPosition(), 0, 7) & Qt::AlignLeft, Qt::AlignLeft);

    window->tabClientPortfolio()->setCurrentIndex(2);
    QTest::mouseClick(button("btnDTDetail"), Qt::LeftButton);
    // Detail has one row per trade, three here; the summary has one per contract and side, two,
    // since the empty sell side is drawn too.
    EXPECT_EQ(dataRows(*window->grdDayTradeList()).size(), 3u);
    QTest::mouseClick(button("btnDTSum"), Qt::LeftButton);
    EXPECT_EQ(dataRows(*window->grdDayTradeList()).size(), 2u);
    EXPECT_EQ(window->view(Window::PortfolioList::DayTrades), Window::ListView::Summary);

    // The end of the list draws the summary again, whatever view was shown.
    window->Act_DLDisplayAll_ClientEnquiry();
    // The end marker alone redraws the liquidation list as a summary, even right after the
    // all-rows action.
    env.feed(msg::DailyLiquidationEnd);
    EXPECT_EQ(window->view(Window::PortfolioList::Liquidations), Window::ListView::Summary);
}

TEST_F(ClientEnquiryWindow, ARefreshAsksAgainAndBlanksAllButTheCurrencyGrid) {
    window->cmdEnquiry_Click();  // still waiting: nothing happens
    EXPECT_EQ(requestsSent(), 1);
    feedAnswer();

    // One tick first moves the title off the bare word, so the check below shows the click put it
    // back.
    window->tmrLoading_Timer();
    window->cmdEnquiry_Click();
    EXPECT_EQ(requestsSent(), 2);
    // The second request is byte for byte the first: the same 37 bytes follow the first 37.
    EXPECT_EQ(std::vector<uint8_t>(sink.bytes().begin() + 37, sink.bytes().end()),
              std::vector<uint8_t>(sink.bytes().begin(), sink.bytes().begin() + 37));
    EXPECT_EQ(window->lblTitle()->text(), QStringLiteral("Loading"));
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(window->tmrLoading().isActive());
    for (const char* name : {"txtClientName", "txtBalance", "txtAvailableFund", "txtHomeTel"})
        EXPECT_TRUE(box(name)->text().isEmpty()) << name;
    // Each list grid drops back to its blank last row and the shared tables are emptied. The
    // balance grid keeps its three columns until new balances end.
    for (QTableView* grid : {window->grdDayTradeList(), window->grdDailyLiquidationList(),
                             window->grdOutstandingPosition(), window->grdInOut()})
        EXPECT_TRUE(onlyBlankRow(*grid)) << grid->objectName().toStdString();
    EXPECT_TRUE(env.enquiry.DayTradeTable().empty());
    EXPECT_TRUE(env.enquiry.CCYBalanceTable().empty());
    EXPECT_EQ(window->grdCCYBalance()->model()->columnCount(), 3);

    // Pressed again and again before the answer: no second request goes out.
    for (int i = 0; i < 10; ++i)
        window->cmdEnquiry_Click();
    EXPECT_EQ(requestsSent(), 2);

    // An answer without a currency record blanks the currency grid instead of keeping the old one.
    env.feed(msg::CurrencyBalanceEnd);
    EXPECT_EQ(window->grdCCYBalance()->model()->columnCount(), 1);
    EXPECT_EQ(shown(*window->grdCCYBalance(), 0, 0), QStringLiteral("Opening"));
    EXPECT_EQ(window->grdCCYBalance()->columnWidth(0), twipsToPixels(2000));
    // The enquiry end re-enables the window even though only the balance list's end marker came
    // before it.
    env.feed(msg::EnquiryEnd);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(env.boxes.shown().empty());
}

// Closing emits the request once and hides the window. The tables are emptied only when the window
// object is destroyed.
TEST_F(ClientEnquiryWindow, CloseHidesAndAsksToBeUnloadedWhichEmptiesTheTables) {
    feedAnswer();
    window->show();
    QSignalSpy close(window.get(), &Window::closeRequested);
    QTest::mouseClick(window->btnClose(), Qt::LeftButton);
    EXPECT_EQ(close.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(env.enquiry.DayTradeTable().empty());
    window.reset();
    // Destroying the window empties all five tables, while the per-contract outstanding summary
    // set keeps its one entry.
    const ClientEnquiryTables& e = env.enquiry;
    EXPECT_TRUE(e.CCYBalanceTable().empty() && e.DayTradeTable().empty() &&
                e.DailyLiquidationTable().empty() && e.OutstandingPositionTable().empty() &&
                e.DepositInOutTable().empty());
    // The per-contract sets stay for the next answer of this log-on.
    EXPECT_EQ(env.enquiry.OPSumDict().count(), 1);
}

// A day trade fed while no window exists lands in the shared table but is not drawn by the next
// window. The lots shown are 1.0, where counting it would have given 5 + 1 = 6.0.
TEST_F(ClientEnquiryWindow, RowsLeftFromAnEarlierAnswerAreNotDrawnWithTheNextOne) {
    window.reset();
    env.feed(msg::DayTrade, testing::dayTradeBody("EURUSD", "1", 5, 1.5));  // no window to show it
    window = std::make_unique<Window>(
        ClientEnquiryContext{env.enquiry, words, env.errors, contracts, sink, session, QString()});
    window->Form_Load();
    env.feed(msg::DayTrade, testing::dayTradeBody("EURUSD", "2", 1, 1.0));
    env.feed(msg::DayTradeEnd);
    EXPECT_EQ(dataRows(*window->grdDayTradeList())[0][2], QStringLiteral("1.0"));
}

TEST_F(ClientEnquiryWindow, AViewThatFailsReportsItselfAndTheAnswerGoesOn) {
    // A contract whose notation code is not a number and which has no decimal places set; drawing
    // its outstanding summary is what fails.
    CContractInfo gold;
    gold.setContractFx("XAUUSD");
    gold.setRateDisplayNotationCode("U");
    contracts.add(gold);
    env.feed(msg::Outstanding, testing::outstandingBody("XAUUSD", "1", 1, 2000, 2001, 1, "20240301"));
    env.feed(msg::OutstandingEnd);
    // The failure is reported in exactly one message box naming the class and the summary routine,
    // followed by a time.
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(
        env.boxes.lastText(),
        QStringLiteral("Error Detected: Class = CAction, Sub = Act_OPDisplaySum_ClientEnquiry()  09:07:03"));
    // The failed view does not hold up the answer: the enquiry end still re-enables the window.
    env.feed(msg::EnquiryEnd);
    EXPECT_TRUE(window->isEnabled());
}

// The summary stops at the contract it cannot work out: the contracts drawn before it stay on the
// grid above the blank last row, and the ones after it are not drawn.
TEST_F(ClientEnquiryWindow, ASummaryThatFailsKeepsTheContractsDrawnBeforeTheBadOne) {
    const auto addContract = [&](const char* code, const char* notation) {
        CContractInfo c;
        c.setContractFx(code);
        c.setDecimalPlace(2);
        c.setRateDisplayNotationCode(notation);
        contracts.add(c);
    };
    // The two yen contracts take the numeric notation code 2; XAUUSD takes U, which is not a
    // number.
    addContract("USDJPY", "2");
    addContract("XAUUSD", "U");
    addContract("GBPJPY", "2");
    // The row the EURUSD lot draws when it comes first: one buy lot at 1.1000, revaluation 1.1100
    // and profit 5.00, with rates in that contract's four decimals.
    const std::vector<QStringList> eurRow{{"EURUSD", "", "1.0", "", "1.1000", "1.1100", "5.00", ""}};
    const struct {
        const char* name;
        std::vector<std::pair<const char*, double>> positions;  // contract and rate, one lot each
        std::vector<QStringList> drawn;
    } cases[] = {
        {"a zero rate under the harmonic mean, second contract",
         {{"EURUSD", 1.1}, {"USDJPY", 0}, {"GBPJPY", 190}},
         eurRow},
        {"a zero rate after a sound one of the same contract",
         {{"EURUSD", 1.1}, {"GBPJPY", 190}, {"GBPJPY", 0}},
         eurRow},
        {"a notation code that is no number, second contract",
         {{"EURUSD", 1.1}, {"XAUUSD", 2000}, {"USDJPY", 150}},
         eurRow},
        {"the first contract is the bad one", {{"USDJPY", 0}, {"EURUSD", 1.1}}, {}},
    };
    // The tables, the per-contract sets and the message boxes are cleared before each case, so no
    // rows or box carry into the next. A failed ASSERT ends the remaining cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.enquiry.cleanAll(env.errors);
        env.enquiry.clearSumDicts();
        env.boxes.clear();
        for (const auto& [code, rate] : c.positions)
            env.feed(msg::Outstanding, testing::outstandingBody(code, "1", 1, rate, 1.11, 5, "20240301"));
        env.feed(msg::OutstandingEnd);
        ASSERT_EQ(env.boxes.shown().size(), 1u);
        EXPECT_TRUE(env.boxes.lastText().startsWith(
            QStringLiteral("Error Detected: Class = CAction, Sub = Act_OPDisplaySum_ClientEnquiry()  ")));
        const QAbstractItemModel& grid = *window->grdOutstandingPosition()->model();
        EXPECT_EQ(testing::listRows(grid), c.drawn);
        // The grid holds the rows drawn before the failure plus the blank last row, which stays
        // empty. The last case draws none, so only the blank row is left.
        ASSERT_EQ(grid.rowCount(), static_cast<int>(c.drawn.size()) + 1);
        EXPECT_EQ(testing::rowTexts(grid, grid.rowCount() - 1), QStringList(grid.columnCount(), QString()));
    }
}

TEST_F(ClientEnquiryWindow, AmountsThatAreNoNumbersShowNothing) {
    testing::ByteImage account(189);
    // A NaN balance draws as empty, while 1e300 is drawn out in full with separators rather than
    // in exponent form.
    account.f64(96, std::numeric_limits<double>::quiet_NaN()).f64(109, 1e300);
    env.feed(msg::AccountRecord, account);
    EXPECT_TRUE(box("txtBalance")->text().isEmpty());
    EXPECT_TRUE(box("txtProfitLoss")->text().startsWith(QStringLiteral("1,000,000,000,")));
    EXPECT_EQ(box("txtClientName")->text().trimmed(), QString());
    // A NaN lot count blanks both lot columns and the average rate, while the revaluation and
    // profit are still drawn. The date that cannot be read shows empty, and no error box is
    // raised.
    env.feed(
        msg::Outstanding,
        testing::outstandingBody("EURUSD", "1", std::numeric_limits<double>::quiet_NaN(), 1.1, 1.1, 5, "x"));
    env.feed(msg::OutstandingEnd);
    EXPECT_EQ(dataRows(*window->grdOutstandingPosition()),
              (std::vector<QStringList>{{"EURUSD", "", "", "", "", "1.1000", "5.00", ""}}));
    EXPECT_TRUE(env.boxes.shown().empty());
}

}  // namespace
}  // namespace qv
