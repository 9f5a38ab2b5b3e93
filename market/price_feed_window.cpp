/*
 * Builds and fills the price window: a grid whose header row holds dictionary words and whose
 * lower rows hold one priced contract each, styled by that contract's status. Form_Load resets the
 * grid to its header row and has Act_LoadRateToGrid place the rows and number each record's
 * PosNum. It then registers a row listener with the market, applies widths and captions through
 * Act_Init_PriceFeed, and enables price updates. contractAt reads the PosNum numbering back, and a
 * double click is passed on as a signal inside the error guard.
 */
#include "market/price_feed_window.h"

#include <QIcon>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <cmath>

#include "market/market_data.h"
#include "market/price_feed_grid.h"
#include "shell/close_box.h"
#include "shell/error_report.h"
#include "shell/figure_text.h"
#include "shell/grid_view.h"
#include "shell/image_list.h"
#include "shell/rate_text.h"
#include "shell/units.h"
#include "shell/word_dict.h"

namespace {

// The contract column is wider than the classic 900 twips: at 900 the status picture covers
// the first letters of a six-letter code. The window has room for it.
constexpr int kColumnWidths[qv::PriceFeedCol::Count] = {1250, 950, 950, 950, 950, 240, 900, 2010};
// Comma-separated word keys, one per column in column order; the empty sixth entry leaves that
// header cell blank instead of looking up a word.
constexpr char kHeaderKeys[] = "T002, P031, P032, P182, P183, , P184, P033";
constexpr int kResizeHeightMargin = 725;

// A rate as written at load: the number as it is, without fixed decimals ("1.2345", "1E-05"); the
// first price update writes the price's own decimals.
QString plainNumber(double value) {
    return qv::rateText(value, -1);
}

QString updateTimeText(double oleDate) {
    qv::DateTimeText text;
    text.format(oleDate);
    return QString::fromLatin1(text.view().data(), static_cast<qsizetype>(text.view().size()));
}

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void loadRow(qv::Grid& grid, const qv::ImageList& buttons, int row, const CFxRecord& record) {
    using namespace qv;
    grid.insertRow(row);
    grid.setText(row, PriceFeedCol::Contract, latin1(record.key().view()));
    grid.setText(row, PriceFeedCol::Bid, plainNumber(record.Bid()));
    grid.setText(row, PriceFeedCol::Ask, plainNumber(record.Ask()));
    grid.setText(row, PriceFeedCol::HighAsk, plainNumber(record.HighAsk()));
    grid.setText(row, PriceFeedCol::LowBid, plainNumber(record.LowBid()));
    grid.setText(row, PriceFeedCol::Closing, plainNumber(record.Closing()));
    grid.setText(row, PriceFeedCol::UpdateTime, updateTimeText(record.LastUpdated()));

    // Only a status of exactly "A" counts as active; any other status, an empty one included, gets
    // the orange cell, shadow-coloured text and the suspended picture.
    const bool active = record.status().view() == "A";
    grid.setBackColor(row, PriceFeedCol::Contract, active ? buttonFaceColor(grid) : QColor(255, 128, 0));
    grid.setAlignment(row, PriceFeedCol::Contract, Qt::AlignCenter);
    grid.setForeColor(row, PriceFeedCol::Contract, active ? QColor(0, 0, 0) : buttonShadowColor(grid));
    grid.setPicture(row, PriceFeedCol::Contract,
                    buttons.image(active ? PriceFeedImage::Active : PriceFeedImage::Suspended));
    // Bold runs from the contract column through LowBid inclusive, so the columns after it keep
    // normal weight.
    for (int col = PriceFeedCol::Contract; col <= PriceFeedCol::LowBid; ++col)
        grid.setFontBold(row, col, true);
}

}  // namespace

frmPriceFeed::frmPriceFeed(qv::MarketData& market, const qv::WordDict& words, const qv::ImageList& buttons,
                           qv::ErrorReporter& errors, const QString& imgFolder, QWidget* parent)
    : ChildFrame(errors, QStringLiteral("frmPriceFeed"), parent),
      m_market(market),
      m_words(words),
      m_buttons(buttons),
      m_errors(errors),
      m_imgFolder(imgFolder),
      m_grid(new qv::Grid(this)) {
    addCloseStrip();
    m_grid->setObjectName(QStringLiteral("gridPriceFeed"));
    m_grid->setCols(qv::PriceFeedCol::Count);
    // Only the header row at construction; Form_Load adds the data rows.
    m_grid->setRows(1);
    connect(m_grid, &qv::Grid::gridDoubleClicked, this,
            [this](int row, int col) { gridPriceFeed_DblClick(row, col); });
    setStretchRule(m_grid, {.heightMargin = kResizeHeightMargin});
    layoutControls();
}

frmPriceFeed::~frmPriceFeed() {
    // Unregisters the listener before m_rows is destroyed with the window.
    m_market.removePriceRowListener(m_rows.get());
}

void frmPriceFeed::Form_Load() {
    m_errors.guard(qv::ErrorScope::ofForm(QStringLiteral("frmPriceFeed")), [&] {
        disableCloseBox();
        // Drops every data row before reloading, so a second load rebuilds the rows instead of
        // appending to the first.
        m_grid->setRows(1);
        CAction::Act_LoadRateToGrid(m_errors, m_market, *m_grid, m_buttons);
        // The listener is made once and reused on a later load; it is registered only after the
        // rows exist and their PosNum values are set.
        if (!m_rows)
            m_rows = std::make_unique<qv::PriceFeedRows>(*m_grid, m_buttons);
        m_market.setPriceRowListener(m_rows.get());
        placeTwips(kLeft, kTop, kWidth, kHeight);
        CAction::Act_Init_PriceFeed(m_errors, *this);
        // Updates are enabled only after the listener is registered to receive them.
        CAction::Act_EnablePriceRateUpdate(m_market);
        setFrameIcon(m_imgFolder);
        // Must follow Act_Init_PriceFeed, which sets every column from kColumnWidths; width 0 then
        // hides the closing price column while its text stays in the grid.
        m_grid->setColWidthTwips(qv::PriceFeedCol::Closing, 0);
        layoutControls();
    });
}

QString frmPriceFeed::contractAt(int row) const {
    // Row 0 is the header and negative rows lie outside the grid, so neither maps to a contract.
    if (row < 1)
        return {};
    const qv::RateDictionary& rates = m_market.RateDict;
    // Linear search for the record whose PosNum equals the row; for example, row 3 gives the third
    // record placed by Act_LoadRateToGrid.
    for (int i = 0; i < rates.count(); ++i)
        if (rates.at(i).PosNum() == row)
            return latin1(rates.at(i).key().view());
    return {};
}

void frmPriceFeed::gridPriceFeed_DblClick(int row, int col) {
    m_errors.guard(qv::ErrorScope::ofForm(QStringLiteral("frmPriceFeed")),
                   [&] { emit priceDoubleClicked(row, col); });
}

namespace CAction {

void Act_Init_PriceFeed(qv::ErrorReporter& errors, frmPriceFeed& window) {
    errors.guard(qv::ErrorScope::ofCAction(), [&] {
        qv::Grid& grid = *window.gridPriceFeed();
        for (int col = 0; col < qv::PriceFeedCol::Count; ++col)
            grid.setColWidthTwips(col, kColumnWidths[col]);
        window.setWindowTitle(window.words().G_ReturnWords(QStringLiteral("G103")));
        window.btnClose()->setText(window.words().G_ReturnWords(QStringLiteral("A045")));
        const QStringList keys = QString::fromLatin1(kHeaderKeys).split(QLatin1Char(','));
        // Stops at the shorter of the key list and the grid's columns, so extra keys or extra
        // columns are ignored.
        for (int col = 0; col < keys.size() && col < grid.cols(); ++col) {
            const QString key = keys[col].trimmed();
            grid.setText(0, col, key.isEmpty() ? QString() : window.words().G_ReturnWords(key));
            grid.setFontBold(0, col, true);
            grid.setAlignment(0, col, Qt::AlignCenter);
            grid.setFontSize(0, col, 10);
        }
    });
}

void Act_LoadRateToGrid(qv::ErrorReporter& errors, qv::MarketData& market, qv::Grid& grid,
                        const qv::ImageList& buttons) {
    errors.guard(qv::ErrorScope::ofCAction(), [&] {
        // Starts at 0 and is incremented before each placement, so the first record lands on row
        // 1, under the header.
        int row = 0;
        const auto place = [&](CFxRecord& record) {
            ++row;
            record.setPosNum(static_cast<int16_t>(row));
            loadRow(grid, buttons, row, record);
        };
        // First pass follows ContractDict's order and skips contracts with no record in RateDict.
        for (int i = 0; i < market.ContractDict.count(); ++i)
            if (CFxRecord* record = market.RateDict.find(market.ContractDict.keyAt(i)))
                place(*record);
        // Second pass adds only rates whose key ContractDict lacks, so no record placed by the
        // first pass is placed again.
        for (int i = 0; i < market.RateDict.count(); ++i)
            if (!market.ContractDict.contains(market.RateDict.keyAt(i)))
                place(market.RateDict.at(i));
    });
}

}  // namespace CAction
