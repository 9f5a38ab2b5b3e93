/*
 * Draws the market's price records into the price window's grid. PriceFeedRows receives each
 * applied update or status change and checks the record's PosNum against the grid. It then writes
 * the prices as numbers with a shared cell format and calls the two CAction routines for the row's
 * colours, arrow and contract cell. The formats are single namespace-scope objects, so cells can
 * keep their addresses.
 */
#include "market/price_feed_grid.h"

#include <QColor>
#include <QPalette>

#include "market/fx_record.h"
#include "shell/grid_view.h"
#include "shell/image_list.h"
#include "shell/rate_text.h"

namespace qv {

namespace {

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

class RateCellFormat final : public CellFormat {
public:
    QString text(double value, int decimals) const override {
        RateText text;
        text.format(value, decimals);
        return latin1(text.view());
    }
};

class UpdateTimeCellFormat final : public CellFormat {
public:
    // The decimals argument is unused; the value is an OLE date turned into date-time text.
    QString text(double oleDate, int) const override {
        DateTimeText text;
        text.format(oleDate);
        return latin1(text.view());
    }
};

const RateCellFormat kRateFormat;
const UpdateTimeCellFormat kUpdateTimeFormat;

}  // namespace

const CellFormat& rateCellFormat() {
    return kRateFormat;
}
const CellFormat& updateTimeCellFormat() {
    return kUpdateTimeFormat;
}

bool PriceFeedRows::hasRow(int row) const {
    // Row 0 and rows at or past the grid's row count are refused, so a record whose PosNum is 0 or
    // beyond the grid is ignored.
    return row >= 1 && row < m_grid.rows();
}

void PriceFeedRows::onPriceRow(const CFxRecord& stored, char direction, bool statusChanged) {
    const int row = stored.PosNum();
    if (!hasRow(row))
        return;
    const std::string_view status = stored.ActiveOrSuspend();
    const bool active = status == "A";
    // The contract cell is redrawn before the status check below, so a status other than "A" or
    // "S" still shows as suspended while its prices stay untouched.
    if (statusChanged)
        CAction::Act_DisplaySuspendActive_PriceFeed(m_grid, m_pictures, row, active ? "A" : "S");
    if (!active && status != "S")
        return;
    const int decimals = stored.PriceDecimalPlace();
    // Redraw is off for the batch of cell changes and turned back on at the end; the early returns
    // above happen before it is switched off.
    m_grid.setRedraw(false);
    m_grid.setValue(row, PriceFeedCol::Bid, stored.Bid(), decimals, &kRateFormat);
    m_grid.setValue(row, PriceFeedCol::Ask, stored.Ask(), decimals, &kRateFormat);
    m_grid.setValue(row, PriceFeedCol::UpdateTime, stored.LastUpdated(), 0, &kUpdateTimeFormat);
    // A suspended price updates only the bid, ask and time; its high, low and closing keep their
    // last values.
    if (active) {
        m_grid.setValue(row, PriceFeedCol::HighAsk, stored.HighAsk(), decimals, &kRateFormat);
        m_grid.setValue(row, PriceFeedCol::LowBid, stored.LowBid(), decimals, &kRateFormat);
        m_grid.setValue(row, PriceFeedCol::Closing, stored.Closing(), decimals, &kRateFormat);
    }
    CAction::Act_DisplayColorUpdate_PriceFeed(m_grid, m_pictures, direction, row);
    m_grid.setRedraw(true);
}

void PriceFeedRows::onRowStatus(const CFxRecord& stored) {
    // Here the raw status text goes to the contract cell, so anything but "A" shows as suspended.
    if (hasRow(stored.PosNum()))
        CAction::Act_DisplaySuspendActive_PriceFeed(m_grid, m_pictures, stored.PosNum(),
                                                    stored.status().view());
}

PriceFeedPictures::PriceFeedPictures(const ImageList& buttons)
    : suspended(buttons.image(PriceFeedImage::Suspended)),
      active(buttons.image(PriceFeedImage::Active)),
      up(buttons.image(PriceFeedImage::Up)),
      down(buttons.image(PriceFeedImage::Down)) {}

QColor buttonShadowColor(const Grid& grid) {
    // The palette colour is rebuilt from its RGB value, which drops its alpha, so the result is
    // opaque.
    return QColor(grid.palette().color(QPalette::Dark).rgb());
}
QColor buttonFaceColor(const Grid& grid) {
    return QColor(grid.palette().color(QPalette::Button).rgb());
}

}  // namespace qv

namespace CAction {

void Act_DisplayColorUpdate_PriceFeed(qv::Grid& grid, const qv::PriceFeedPictures& pictures, char direction,
                                      int row) {
    QRgb color = 0;
    const QPixmap* picture = nullptr;
    switch (direction) {
        case 'U':
            color = qRgb(0, 128, 0);
            picture = &pictures.up;
            break;
        case 'D':
            color = qRgb(255, 0, 0);
            picture = &pictures.down;
            break;
        case 'S':
            color = qRgb(0, 0, 0);
            break;
        default:
            return;
    }
    for (int col :
         {qv::PriceFeedCol::Ask, qv::PriceFeedCol::Bid, qv::PriceFeedCol::HighAsk, qv::PriceFeedCol::LowBid})
        grid.setForeRgb(row, col, color);
    if (picture)
        grid.setPicture(row, qv::PriceFeedCol::Arrow, *picture);
}

void Act_DisplaySuspendActive_PriceFeed(qv::Grid& grid, const qv::PriceFeedPictures& pictures, int row,
                                        std::string_view status) {
    const bool active = status == "A";
    grid.setForeColor(row, qv::PriceFeedCol::Contract,
                      active ? QColor(0, 0, 0) : qv::buttonShadowColor(grid));
    grid.setPicture(row, qv::PriceFeedCol::Contract, active ? pictures.active : pictures.suspended);
    grid.setAlignment(row, qv::PriceFeedCol::Contract, Qt::AlignCenter);
}

}  // namespace CAction
