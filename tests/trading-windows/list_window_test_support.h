// What the list window tests share: the owners a window is built from (a pinned clock, recorded
// error boxes, a few words, three contracts, the real pictures of the IMG folder, a recording
// sink), records made in a line, and clicks on grid cells through the viewport.
#pragma once

#include "tests/common/error_env.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTest>
#include <string>
#include <string_view>

#include "market/contract_info.h"
#include "protocol/message_sink.h"
#include "shell/clock.h"
#include "shell/error_log.h"
#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/image_list.h"
#include "shell/message_box.h"
#include "shell/msgbox_window.h"
#include "shell/word_dict.h"
#include "trading/list_window_common.h"
#include "trading/trading_records.h"
#include "trading/trading_notices.h"
#include "trading/trading_tables.h"

namespace qv::testing {

// 2024-03-05 as an OLE date, and 09:07:03 as its fraction.
constexpr double kMar5 = 45356.0;
// 32823 seconds is 9 × 3600 + 7 × 60 + 3, so dividing by the 86400 seconds of a day gives 09:07:03
// as a fraction of a day. Added to kMar5 it stamps entry, order and modification times.
constexpr double kAt090703 = 32823.0 / 86400.0;

// Seeds the words that window headers and messages look up. Any key not inserted, such as G109,
// comes back from the dictionary as the key itself.
struct WindowEnv : PinnedErrorEnv {
    WindowEnv() {
        words.insert(QStringLiteral("T001"), QStringLiteral("Trade No."));
        words.insert(QStringLiteral("T002"), QStringLiteral("Contract"));
        words.insert(QStringLiteral("T003"), QStringLiteral("Buy"));
        words.insert(QStringLiteral("E036"), QStringLiteral("Ref. No."));
        words.insert(QStringLiteral("E037"), QStringLiteral("Current Rate"));
        words.insert(QStringLiteral("E038"), QStringLiteral("Floating P/L"));
        words.insert(QStringLiteral("M127"), QStringLiteral("Server Message"));
        words.insert(QStringLiteral("M170"), QStringLiteral("Start date is after end date"));
        addContract("EURUSD", 4);
        addContract("USDJPY", 2);
        addContract("GBPUSD", 5);
    }

    // Every contract shares size 100000 and differs in decimals, which the tests expect in rate
    // texts: 4 gives 1.2500, 5 gives 1.30000, and 2 gives 150.50.
    void addContract(const char* code, int decimals) {
        CContractInfo c;
        c.setContractFx(code);
        c.setDecimalPlace(decimals);
        c.setTradingCCY("1");
        c.setRateDisplayNotationCode("1");
        c.setContractSize(100000);
        contracts.add(c);
    }

    // Assembled on each call, so a change to imgFolder made before a window is built reaches that
    // window.
    ListWindowContext context() {
        return {tables, words, errors, buttons, messages, clock, contracts, sink, imgFolder, nullptr};
    }

    // Declared before buttons and messages because members are built in declared order and both
    // are built from this folder. For the same reason words precedes messages and notices, and
    // tables precedes notices.
    QString imgFolder = QStringLiteral(QV_SOURCE_DIR "/assets/IMG");
    WordDict words{errors};
    ImageList buttons{imgFolder, QStringLiteral("button")};
    MessageWindow messages{words, errors, imgFolder};
    RecordingSink sink;
    TradingTables tables;
    TradingNotices notices{tables, words, errors, messages, nullptr};
    ContractDictionary contracts;
};

// Fills every field the trade window shows, with client C001 and executed lots equal to lots. The
// entry time is 09:07:03 on the trade date, and the value date falls two days later.
inline CSTTradeRecord trade(int32_t number, std::string_view contract, std::string_view side, double lots,
                            double rate, std::string_view status = "Executed") {
    CSTTradeRecord t;
    t.setTradeNum(number);
    t.setClientCode("C001");
    t.setContractFx(contract);
    t.setBSCode(side);
    t.setLots(lots);
    t.setExecutedLots(lots);
    t.setRate(rate);
    t.setEntryDate(kMar5 + kAt090703);
    t.setTradeStatus(status);
    t.setisLockTrade("N");
    t.setTradeType("Direct Dealing");
    t.setRelatedOrderNum(0);
    t.setTradeDate(kMar5);
    t.setValueDate(kMar5 + 2);
    return t;
}

// The expiry falls three days after the order date, and the closing position is a reference padded
// with NUL bytes to ten characters.
inline CSTOrderRecord order(int32_t number, std::string_view contract, std::string_view side, double lots,
                            double rate, std::string_view status = "Accepted") {
    CSTOrderRecord o;
    o.setOrderNum(number);
    o.setClientCode("C001");
    o.setContractFx(contract);
    o.setBSCode(side);
    o.setLots(lots);
    o.setRate(rate);
    o.setOrderDate(kMar5 + kAt090703);
    o.setOrderStatus(status);
    o.setisLockTrade("Y");
    o.setExpiryMode("G");
    o.setExpiryDate(kMar5 + 3);
    o.setOrderType("Limit");
    o.setReferenceRate(1.25);
    o.setAcceptedBy("dealer1");
    o.setPriceHitDate(kMar5);
    o.setCreator("client");
    o.setExecutionRate(0);
    o.setLastModifiedDate(kMar5 + kAt090703);
    o.setLastModifiedBy("dealer2");
    // The length argument keeps the seven NUL bytes after R77; built from the literal alone, the
    // string would stop at the first NUL.
    o.setClosingPosition(std::string("R77\0\0\0\0\0\0\0", 10));
    o.setOCOOrderNum(0);
    return o;
}

// current and pl default to 0, so a position made without them carries zero figures.
inline COpenPosition position(std::string_view ref, std::string_view contract, std::string_view side,
                              double lots, double rate, double current = 0, double pl = 0) {
    COpenPosition p;
    p.setReferenceID(ref);
    p.setClientCode("C001");
    p.setContractFx(contract);
    p.setBuySellCode(side);
    p.setLots(lots);
    p.setRate(rate);
    p.setTradeDate(kMar5);
    p.setValueDate(kMar5 + 2);
    p.setCurrentRate(current);
    p.setFloatingPL(pl);
    return p;
}

// Every text of a grid row.
inline QStringList rowTexts(const GridView& grid, int row) {
    // Takes every column, picture columns too, so comparing the whole list checks column order as
    // well as texts.
    QStringList texts;
    for (int col = 0; col < grid.cols(); ++col)
        texts << grid.text(row, col);
    return texts;
}

inline QPoint cellPoint(GridView& grid, int row, int col) {
    // The grid counts its header as row 0 while the model's rows begin at the first data row,
    // hence row - 1. The centre of the visual rectangle is in viewport coordinates, where the
    // click is sent.
    return grid.visualRect(grid.model()->index(row - 1, col)).center();
}

inline void clickCell(GridView& grid, int row, int col) {
    // The click goes to the viewport, the widget of a Qt item view that receives mouse events, not
    // to the grid itself.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellPoint(grid, row, col));
}

// Qt 6.4 needs the click before the double click for the view to report it.
inline void doubleClickCell(GridView& grid, int row, int col) {
    const QPoint p = cellPoint(grid, row, col);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
}

inline void clickHeader(GridView& grid, int col) {
    QHeaderView* header = grid.horizontalHeader();
    // sectionViewportPosition gives the section's left edge after any scrolling, so adding half
    // its size and half the header height hits the middle of that header cell.
    const QPoint p(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, p);
}

}  // namespace qv::testing
