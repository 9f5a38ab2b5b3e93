#include "market/price_feed_grid.h"

#include <QColor>
#include <QPalette>

#include "shell/grid_view.h"
#include "shell/image_list.h"

namespace qv {

PriceFeedPictures::PriceFeedPictures(const ImageList& buttons)
    : suspended(buttons.image(PriceFeedImage::Suspended)),
      active(buttons.image(PriceFeedImage::Active)),
      up(buttons.image(PriceFeedImage::Up)),
      down(buttons.image(PriceFeedImage::Down)) {}

QColor buttonShadowColor(const Grid& grid) {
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
