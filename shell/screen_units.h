// Twips at a screen's logical DPI, for the placement of the child windows (shell/child_frame.cpp).
// units.h holds the 96-DPI constant the controls inside the windows use; at 96 DPI these agree.
#pragma once

namespace qv {

// Rounded half away from zero.
inline int twipsToPixelsAt(int twips, double logicalDpi) {
    const double pixels = double(twips) * logicalDpi / 1440.0;
    return static_cast<int>(pixels >= 0 ? pixels + 0.5 : pixels - 0.5);
}

inline int pixelsToTwipsAt(int pixels, double logicalDpi) {
    return static_cast<int>(double(pixels) * 1440.0 / logicalDpi + 0.5);
}

}  // namespace qv
