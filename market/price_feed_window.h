// frmPriceFeed, the price window: every contract with its live bid, ask, high, low, direction
// arrow and update time, suspended contracts marked. The main window creates it when the initial
// load completes and shows it again from the menu; once loaded it listens to the market's price
// updates and keeps each row's prices as numbers, formatted only when painted. A double click on a
// row is announced for the deal window.
#pragma once

#include <memory>

#include "shell/child_frame.h"

namespace qv {
class ErrorReporter;
class Grid;
class ImageList;
class MarketData;
class PriceFeedRows;
class WordDict;
}  // namespace qv

class frmPriceFeed : public qv::ChildFrame {
    Q_OBJECT
public:
    // Placement at load, in twips.
    static constexpr int kLeft = 7350;
    static constexpr int kTop = 0;
    static constexpr int kWidth = 7970;
    static constexpr int kHeight = 4000;

    // buttons is the main window's button image list; imgFolder holds the window icon.
    frmPriceFeed(qv::MarketData& market, const qv::WordDict& words, const qv::ImageList& buttons,
                 qv::ErrorReporter& errors, const QString& imgFolder, QWidget* parent = nullptr);
    ~frmPriceFeed() override;

    // Fills the grid from the price dictionaries, places the window and lets price updates apply.
    void Form_Load();

    qv::Grid* gridPriceFeed() const { return m_grid; }
    const qv::WordDict& words() const { return m_words; }

    // The contract shown on a grid row (1-based), as the market placed it there; empty for any
    // other row.
    QString contractAt(int row) const;

signals:
    // A double click on a contract row; the deal window takes it from here.
    void priceDoubleClicked(int row, int col);

private:
    void gridPriceFeed_DblClick(int row, int col);

    qv::MarketData& m_market;
    const qv::WordDict& m_words;
    const qv::ImageList& m_buttons;
    qv::ErrorReporter& m_errors;
    QString m_imgFolder;
    qv::Grid* m_grid;
    std::unique_ptr<qv::PriceFeedRows> m_rows;  // the market's row listener while loaded
};

namespace CAction {

// Column widths, caption, button text and the bold, centred 10-point header row.
void Act_Init_PriceFeed(qv::ErrorReporter& errors, frmPriceFeed& window);

// One row per priced contract, in ContractDict's order (contracts priced but missing from
// ContractDict follow in RateDict's order; contracts without a price get no row): the code, the
// rates as plain numbers, the update time, the status style of the code cell, columns 0 to 4 bold.
// Sets each record's PosNum to its row.
void Act_LoadRateToGrid(qv::ErrorReporter& errors, qv::MarketData& market, qv::Grid& grid,
                        const qv::ImageList& buttons);

}  // namespace CAction
