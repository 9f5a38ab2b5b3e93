// Window positions and sizes are given in twips; Qt places widgets in device-independent pixels.
// Every window that takes a twips size or position converts it here, so all of them agree.
//
// 1440 twips make a logical inch. Qt 6 scales every window by the screen's device pixel ratio
// (1.5 on a 144-DPI screen, 2 on a 4K one, QT_SCALE_FACTOR on top), and in the device-independent
// pixels it leaves to the program a logical inch is 96 pixels at any ratio: 15 twips a pixel. The
// placement of the child windows goes through the screen's own logical DPI (twipsToPixelsAt), so a
// platform that reports another one (a scale factor rounded to a whole number) still gets the
// windows at their size in inches; the controls inside them keep the 96-DPI constant.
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

// Twips at a screen's logical DPI, rounded half away from zero; 96 DPI gives twipsToPixels.
inline int twipsToPixelsAt(int twips, double logicalDpi) {
    const double pixels = double(twips) * logicalDpi / 1440.0;
    return static_cast<int>(pixels >= 0 ? pixels + 0.5 : pixels - 0.5);
}
inline int pixelsToTwipsAt(int pixels, double logicalDpi) {
    return static_cast<int>(double(pixels) * 1440.0 / logicalDpi + 0.5);
}

inline QSize twipsToPixels(int widthTwips, int heightTwips) {
    return {twipsToPixels(widthTwips), twipsToPixels(heightTwips)};
}

inline QPoint twipsToPixelPoint(int leftTwips, int topTwips) {
    return {twipsToPixels(leftTwips), twipsToPixels(topTwips)};
}

}  // namespace qv
