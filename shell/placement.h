// Where a window may stand: a window's rectangle pulled into the area where it can be seen, for
// the child windows inside the main window's work area and the main window on its screen. Pure
// geometry, so every window goes through the same rule.
#pragma once

#include <QRect>
#include <algorithm>
#include <vector>

namespace qv {

// rect moved the least distance that puts it wholly inside area, and shrunk only in the direction
// in which it is larger than area. An empty area (not laid out yet) leaves rect as it is.
inline QRect pulledInto(const QRect& rect, const QRect& area) {
    if (area.isEmpty())
        return rect;
    const int width = std::min(rect.width(), area.width());
    const int height = std::min(rect.height(), area.height());
    const int left = std::clamp(rect.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(rect.top(), area.top(), area.top() + area.height() - height);
    return {left, top, width, height};
}

// Up to count places for tiles of one size in area, in reading order (row by row from the top,
// left to right), each wholly inside area and clear of every rectangle of keepClear. A place that
// would overlap one moves right past it. Fewer places than count when the area has no more room.
inline std::vector<QPoint> freeTilePlaces(const QRect& area, const QSize& tile,
                                          const std::vector<QRect>& keepClear, int count) {
    std::vector<QPoint> places;
    if (tile.isEmpty())
        return places;
    for (int top = area.top(); top + tile.height() <= area.top() + area.height(); top += tile.height()) {
        int left = area.left();
        while (left + tile.width() <= area.left() + area.width()) {
            if (static_cast<int>(places.size()) >= count)
                return places;
            const QRect place(QPoint(left, top), tile);
            const auto blocker = std::find_if(keepClear.begin(), keepClear.end(),
                                              [&](const QRect& clear) { return clear.intersects(place); });
            if (blocker == keepClear.end()) {
                places.push_back(place.topLeft());
                left += tile.width();
            } else {
                left = blocker->right() + 1;
            }
        }
    }
    return places;
}

// The first places of two windows where the keeper (one whose every part the user watches) must not
// be covered by the other: the keeper moves just right of the other when the area has room there;
// otherwise it stands right of the other's first otherMinWidth pixels, pulled into the area, and the
// other is narrowed to end before it (never below otherMinWidth: on an area too small for both, the
// keeper covers the other's right edge). Windows that do not overlap keep their places.
struct ClearPlaces {
    QRect keeper;
    QRect other;
};

inline ClearPlaces standClear(QRect keeper, QRect other, const QRect& area, int otherMinWidth) {
    if (!keeper.intersects(other))
        return {keeper, other};
    const QRect beside = keeper.translated(other.right() + 1 - keeper.left(), 0);
    if (area.isEmpty() || area.contains(beside))
        return {beside, other};
    keeper.moveLeft(std::max(keeper.left(), other.left() + otherMinWidth));
    keeper = pulledInto(keeper, area);
    other.setRight(std::max(other.left() + otherMinWidth, keeper.left()) - 1);
    return {keeper, other};
}

}  // namespace qv
