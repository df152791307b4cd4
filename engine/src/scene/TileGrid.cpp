#include "TileGrid.h"

#include <cmath>
#include <numeric>
#include <utility>

namespace engine::tiles {
namespace {

// Each tile fades over this share of the time; the fronts of the others overlap it.
constexpr double kTileFadeShare = 0.3;

}  // namespace

Rect tileRect(const Rect& area, int columns, int rows, int column, int row) {
    const float w = area.size.width / static_cast<float>(columns);
    const float h = area.size.height / static_cast<float>(rows);
    // Edges computed from the index alone, so neighbouring tiles share them exactly.
    const float x0 = static_cast<float>(column) * w;
    const float x1 = column + 1 == columns ? area.size.width : static_cast<float>(column + 1) * w;
    const float y0 = static_cast<float>(row) * h;
    const float y1 = row + 1 == rows ? area.size.height : static_cast<float>(row + 1) * h;
    return {area.minX() + x0, area.minY() + y0, x1 - x0, y1 - y0};
}

double fadeDelay(FadeStart start, int columns, int rows, int column, int row) {
    // A single column or row has nowhere to travel along: all its tiles go together.
    const double u = columns > 1 ? static_cast<double>(column) / (columns - 1) : 0;
    const double v = rows > 1 ? static_cast<double>(row) / (rows - 1) : 0;
    switch (start) {
        case FadeStart::TopRight:
            return ((1 - u) + (1 - v)) / 2;
        case FadeStart::BottomLeft:
            return (u + v) / 2;
        case FadeStart::Top:
            return 1 - v;
        case FadeStart::Bottom:
            return v;
    }
    return 0;
}

double fadeLeft(double delay, double progress) {
    const double start = delay * (1 - kTileFadeShare);
    return 1 - (progress - start) / kTileFadeShare;
}

void shuffleRanks(std::span<uint16_t> ranks, Random& random) {
    std::iota(ranks.begin(), ranks.end(), uint16_t{0});
    for (size_t i = ranks.size(); i > 1; --i)
        std::swap(ranks[i - 1], ranks[random.next() % i]);
}

bool stillOn(int rank, int count, double progress) {
    const auto off = static_cast<int>(std::floor(progress * count + 1e-9));
    return rank >= off;
}

Point splitAway(bool columns, int index, Size size) {
    const float sign = index % 2 == 0 ? 1.0f : -1.0f;
    return columns ? Point{0, sign * size.height} : Point{sign * size.width, 0};
}

}  // namespace engine::tiles
