/*
 * Records a frame's draws while chaining everything they depend on into a running key, then paints
 * them band by band on the thread pool. Each recording call appends one draw and one key, and that
 * key stands for the whole sequence up to it. drawInto compares these keys with those of the frame
 * before to find the leading draws that did not change, and saves the screen as it stood after
 * them. In a later frame whose key at that point is the same, the bands copy the saved rows and
 * draw only the rest. startFrame must come before the frame's first draw, since it restarts the
 * key and moves the current keys to lastKeys_.
 */
#include "ScreenRecording.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int kBandRows = 32;  // rows of one job: a frame of 960 rows makes 30
constexpr uint64_t kKeySeed = 0xcbf29ce484222325ull;
constexpr uint64_t kKeyPrime = 0x100000001b3ull;

// Rows an area may touch, a little generous: the clip decides the exact pixels.
int firstRow(double minY) {
    // Clamped first because converting a double outside int's range is undefined. An area from
    // 10.3 to 20.2 gets rows 9 up to, but not including, 22.
    return static_cast<int>(std::clamp(std::floor(minY), -1e9, 1e9)) - 1;
}
int endRow(double maxY) {
    return static_cast<int>(std::clamp(std::ceil(maxY), -1e9, 1e9)) + 1;
}

}  // namespace

void ScreenRecording::startFrame() {
    key_ = kKeySeed;
    drewPart_ = false;
    lastKeys_.swap(keys_);
    keys_.clear();
}

void ScreenRecording::mix(uint64_t value) {
    // FNV-1a over whole words: the key only has to tell frames apart.
    key_ = (key_ ^ value) * kKeyPrime;
}

void ScreenRecording::mix(double value) {
    // Compares by bit pattern, so 0.0 and -0.0 give different keys; that can cost a redraw but not
    // hide a change.
    mix(std::bit_cast<uint64_t>(value));
}

void ScreenRecording::mix(const ConvexArea& area) {
    mix(static_cast<uint64_t>(area.count()));
    for (int i = 0; i < area.count(); ++i) {
        const HalfPlane& p = area.plane(i);
        mix(p.a);
        mix(p.b);
        mix(p.c);
        mix(static_cast<uint64_t>(p.open));
    }
    mix(area.minX());
    mix(area.minY());
    mix(area.maxX());
    mix(area.maxY());
}

void ScreenRecording::mix(Color4B c) {
    mix(uint64_t{c.r} | uint64_t{c.g} << 8 | uint64_t{c.b} << 16 | uint64_t{c.a} << 24);
}

void ScreenRecording::mix(const RasterState& s) {
    mix(static_cast<uint64_t>(s.blend.source) << 32 | static_cast<uint32_t>(s.blend.destination));
    mix(uint64_t{s.mask.red} | uint64_t{s.mask.green} << 1 | uint64_t{s.mask.blue} << 2 |
        uint64_t{s.mask.alpha} << 3);
    for (int v : {s.clip.x0, s.clip.y0, s.clip.x1, s.clip.y1})
        mix(static_cast<uint64_t>(static_cast<uint32_t>(v)));
}

// Mixes only the kind and state. The caller mixes the rest of what the draw reads and then pushes
// key_, so that keys_ gains exactly one entry per draw. The reference holds only until the next
// draw is added.
ScreenRecording::Draw& ScreenRecording::add(Kind kind, const RasterState& state, int y0, int y1) {
    mix(static_cast<uint64_t>(kind));
    mix(state);
    Draw& draw = draws_.emplace_back();
    draw.kind = kind;
    draw.state = state;
    draw.y0 = y0;
    draw.y1 = y1;
    return draw;
}

void ScreenRecording::fill(const ConvexArea& area, Color4B color, const RasterState& state) {
    Draw& draw = add(Kind::Fill, state, firstRow(area.minY()), endRow(area.maxY()));
    draw.area = area;
    draw.color = color;
    mix(area);
    mix(color);
    keys_.push_back(key_);
}

void ScreenRecording::texture(const ConvexArea& area, const TextureSampling& drawn,
                              const TextureSampling& asked, const Texture& picture,
                              const RasterState& state) {
    Draw& draw = add(Kind::Textured, state, firstRow(area.minY()), endRow(area.maxY()));
    draw.area = area;
    draw.sampling = drawn;
    draw.picture = const_cast<Texture*>(&picture);  // retained, never written
    mix(area);
    // A texture made where a destroyed one lived has a version of its own.
    mix(picture.version());
    // The key takes the asked sampling, not the drawn one: when a draw switches from its picture
    // to the resampled copy its pixels stay the same, and so must its key.
    const TexelMapping& m = asked.mapping;
    for (double v : {m.sx, m.sy, m.s0, m.tx, m.ty, m.t0, m.qx, m.qy, m.q0})
        mix(v);
    for (int v : {asked.texels.x0, asked.texels.y0, asked.texels.x1, asked.texels.y1})
        mix(static_cast<uint64_t>(static_cast<uint32_t>(v)));
    mix(static_cast<uint64_t>(asked.nearest) | static_cast<uint64_t>(asked.opaque) << 1);
    mix(asked.factor);
    keys_.push_back(key_);
}

void ScreenRecording::clear(Color4B color, const RasterState& state) {
    // The clip is already in whole pixels, so its rows are taken without the margin that areas
    // get.
    Draw& draw = add(Kind::Clear, state, state.clip.y0, state.clip.y1);
    draw.color = color;
    mix(color);
    keys_.push_back(key_);
}

std::size_t ScreenRecording::sharedDraws() const {
    const std::size_t n = std::min(keys_.size(), lastKeys_.size());
    std::size_t shared = 0;
    // Each key includes all draws before it, so the first difference ends the shared part. Keys a,
    // b, c against a, b, x give 2.
    while (shared < n && keys_[shared] == lastKeys_[shared])
        ++shared;
    return shared;
}

// Runs on several threads at once without locks: a call writes only rows y0 to y1 of the screen
// and of kept_, and counts into variables of its own band.
uint64_t ScreenRecording::drawBand(Image& screen, int y0, int y1, const Band& band,
                                   uint64_t& keptCovered) {
    const auto copyRows = [y0, y1](Image& to, const Image& from) {
        const std::size_t rowBytes = static_cast<std::size_t>(from.width()) * Image::kBytesPerPixel;
        for (int y = y0; y < y1; ++y)
            std::memcpy(to.row(y), from.row(y), rowBytes);
    };
    if (band.from > 0) copyRows(screen, kept_);
    uint64_t covered = 0;
    for (std::size_t i = band.from; i < draws_.size(); ++i) {
        const Draw& draw = draws_[i];
        if (draw.y1 > y0 && draw.y0 < y1) {
            RasterState state = draw.state;
            // Cutting the clip to the band keeps a draw that spans several bands from touching, or
            // counting, a neighbour's rows.
            state.clip = state.clip.intersection({state.clip.x0, y0, state.clip.x1, y1});
            switch (draw.kind) {
                case Kind::Fill:
                    covered += fillArea(screen, draw.area, draw.color, state);
                    break;
                case Kind::Textured:
                    covered += drawTexturedArea(screen, draw.area, draw.sampling, state);
                    break;
                case Kind::Clear:
                    clearRect(screen, state.clip, draw.color, state.mask);
                    break;
            }
        }
        // Tested outside the overlap check, because the rows must be saved at this point even when
        // this particular draw misses the band.
        if (i + 1 == band.keepAt) {
            copyRows(kept_, screen);
            keptCovered = covered;
        }
    }
    return covered;
}

uint64_t ScreenRecording::drawInto(Image& screen, bool partOfFrame) {
    if (draws_.empty()) return 0;
    // Only a frame drawn from its first draw in one go can start from, or leave, a kept screen.
    const bool whole = !partOfFrame && !drewPart_;
    drewPart_ = drewPart_ || partOfFrame;
    Band band;
    const bool sameSize = kept_.width() == screen.width() && kept_.height() == screen.height();
    // The size test comes before the key is read, so the index stays within keys_. Matching this
    // one key is enough, as it covers all the draws before it too.
    if (whole && sameSize && keptDraws_ > 0 && keptDraws_ <= draws_.size() &&
        keys_[keptDraws_ - 1] == keptKey_) {
        band.from = keptDraws_;
    } else if (whole) {
        const std::size_t shared = sharedDraws();
        if (shared >= kMinKeptDraws) {
            band.keepAt = shared;
            // The new image needs no contents: together the bands write each of its rows. It must
            // be replaced here, before the threads start using it.
            if (!sameSize) kept_ = Image(screen.width(), screen.height());
        }
    }
    const int rows = screen.height();
    // Rounded up: 970 rows make 31 bands, the last with 10 rows.
    const int bands = (rows + kBandRows - 1) / kBandRows;
    // One slot per band, sized beforehand, lets the threads report their counts without sharing a
    // counter; the sums are taken after the run.
    bandCovered_.assign(static_cast<std::size_t>(bands), 0);
    bandKeptCovered_.assign(static_cast<std::size_t>(bands), 0);
    pool_.run(bands, [&](int b) {
        const int y0 = b * kBandRows;
        const auto i = static_cast<std::size_t>(b);
        bandCovered_[i] =
            drawBand(screen, y0, std::min(rows, y0 + kBandRows), band, bandKeptCovered_[i]);
    });
    uint64_t covered = 0, keptCovered = 0;
    for (std::size_t i = 0; i < bandCovered_.size(); ++i) {
        covered += bandCovered_[i];
        keptCovered += bandKeptCovered_[i];
    }
    if (band.keepAt > 0) {
        keptDraws_ = band.keepAt;
        keptKey_ = keys_[band.keepAt - 1];
        keptCovered_ = keptCovered;
    }
    if (band.from > 0) covered += keptCovered_;  // what the kept draws covered, as if drawn
    // Also releases the retained pictures. keys_ stays, for the next frame to compare with.
    draws_.clear();
    return covered;
}

}  // namespace engine
