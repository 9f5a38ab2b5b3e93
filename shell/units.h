// Window positions and sizes are given in twips; Qt places widgets in device-independent pixels.
// Every window that takes a twips size or position converts it here, so all of them agree.
#pragma once

#include <QPoint>
#include <QSize>

namespace qv {

// 1440 twips to the logical inch and 96 logical pixels to the inch: 15 twips per pixel.
constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    // Rounded half away from zero, so 7 twips is 0 px and 8 twips is 1 px either way of zero.
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

inline QSize twipsToPixels(int widthTwips, int heightTwips) {
    return {twipsToPixels(widthTwips), twipsToPixels(heightTwips)};
}

inline QPoint twipsToPixelPoint(int leftTwips, int topTwips) {
    return {twipsToPixels(leftTwips), twipsToPixels(topTwips)};
}

}  // namespace qv
