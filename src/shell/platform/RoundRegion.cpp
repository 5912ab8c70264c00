#include "RoundRegion.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The rectangle the corner ellipses are fitted into: the system's rounded
// regions leave out the right column and the bottom row.
struct Box {
    int left, top, right, bottom;  // right and bottom excluded
    int ellipseWidth, ellipseHeight;
};

Box BoxOf(const TRoundRect& s) {
    Box b{std::min(s.Left, s.Right), std::min(s.Top, s.Bottom),
          std::max(s.Left, s.Right) - 1, std::max(s.Top, s.Bottom) - 1, 0, 0};
    b.ellipseWidth = std::min(b.right - b.left, std::abs(s.EllipseWidth));
    b.ellipseHeight = std::min(b.bottom - b.top, std::abs(s.EllipseHeight));
    return b;
}

// How many pixels each row of the ellipse box leaves out at either side,
// top row first. The lower half is traced with the integer ellipse stepping
// of Alois Zingl's rasterizing algorithm, starting full width on the middle
// row; the upper half mirrors it. This is how the system's rounded regions
// are cut, so the corners match it pixel for pixel.
std::vector<int> EllipseInsets(int width, int height) {
    std::vector<int> insets(static_cast<size_t>(height), 0);
    const int64_t a = width - 1, b = height - 1;
    int64_t xStep = 4 * b * b * (1 - a);
    int64_t yStep = 4 * a * a * (1 + b % 2);
    int64_t error = xStep + yStep + a * a * (b % 2);
    int inset = 0;
    for (int row = height / 2; inset <= width / 2 && row < height - 1;) {
        const int64_t twice = 2 * error;
        if (twice >= xStep) {
            ++inset;
            error += xStep += 8 * b * b;
        }
        if (twice <= yStep) {
            insets[static_cast<size_t>(++row)] = inset;
            error += yStep += 8 * a * a;
        }
    }
    for (int row = 0; row < height / 2; ++row)
        insets[static_cast<size_t>(row)] = insets[static_cast<size_t>(b - row)];
    return insets;
}

}  // namespace

std::vector<TRegionRow> RoundRectRows(const TRoundRect& shape) {
    const Box b = BoxOf(shape);
    std::vector<TRegionRow> rows;
    if (b.right <= b.left || b.bottom <= b.top) return rows;
    const bool square = b.ellipseWidth < 2 || b.ellipseHeight < 2;
    const std::vector<int> insets =
        square ? std::vector<int>() : EllipseInsets(b.ellipseWidth, b.ellipseHeight);
    // The ellipse's upper half cuts the top rows, its lower half the bottom
    // rows, and its middle row stretches over the rows between them.
    const int upper = static_cast<int>(insets.size()) / 2;
    const int lower = static_cast<int>(insets.size()) - upper - 1;
    for (int y = b.top; y < b.bottom; ++y) {
        const int fromTop = y - b.top, fromBottom = b.bottom - 1 - y;
        const int inset = fromTop < upper ? insets[static_cast<size_t>(fromTop)]
                          : fromBottom < lower ? insets[insets.size() - 1 - static_cast<size_t>(fromBottom)]
                                               : 0;
        const int left = b.left + inset;
        const int right = b.right - inset;
        if (left < right) rows.push_back({y, left, right});
    }
    return rows;
}

bool RoundRectContains(const TRoundRect& shape, int x, int y) {
    for (const TRegionRow& row : RoundRectRows(shape))
        if (row.Y == y) return row.Left <= x && x < row.Right;
    return false;
}

QRegion RoundRectRegion(const TRoundRect& shape) {
    // Runs of equal rows become one rectangle, so the straight middle of the
    // shape is a single band.
    QRegion region;
    const std::vector<TRegionRow> rows = RoundRectRows(shape);
    for (size_t i = 0; i < rows.size();) {
        size_t j = i + 1;
        while (j < rows.size() && rows[j].Left == rows[i].Left && rows[j].Right == rows[i].Right) ++j;
        region += QRect(rows[i].Left, rows[i].Y, rows[i].Right - rows[i].Left, static_cast<int>(j - i));
        i = j;
    }
    return region;
}
