/*
 * Replaces a scaled draw by a 1:1 draw from samples made earlier, once the same draw has turned up
 * in two successive frames. serve looks the draw up among the entries: a first meeting only leaves
 * a note, a meeting in the next frame fills the entry through resample and visibleColumns, and
 * later ones reuse it. startFrame advances the frame count that these decisions compare against,
 * so it has to run once per frame before the calls to serve. Entries own the samples that the
 * returned sampling points into.
 */
#include "ResampledPictures.h"

#include <algorithm>
#include <cstring>

#include "TextureSampler.h"

namespace engine {
namespace {

bool operator==(const TexelMapping& a, const TexelMapping& b) {
    return a.sx == b.sx && a.sy == b.sy && a.s0 == b.s0 && a.tx == b.tx && a.ty == b.ty &&
           a.t0 == b.t0 && a.qx == b.qx && a.qy == b.qy && a.q0 == b.q0;
}

// Upright, affine and scaled: the draws whose samples cost the most and repeat exactly (a
// background fitted to the screen).
bool worthKeeping(const TextureSampling& s, const PixelRect& box) {
    const TexelMapping& m = s.mapping;
    // Widened before multiplying, so that a huge box cannot overflow int. 128 by 128 gives 16384
    // and just qualifies; 200 by 80 gives 16000 and does not.
    const int64_t pixels = int64_t{box.x1 - box.x0} * (box.y1 - box.y0);
    return !s.nearest && m.isAffine() && m.sy == 0 && m.tx == 0 && (m.sx != 1 || m.ty != 1) &&
           !box.empty() && pixels >= ResampledPictures::kMinPixels;
}

// Every sample of the box, as the draw itself would read it.
Image resample(const TextureSampling& sampling, const PixelRect& box) {
    Image out(box.x1 - box.x0, box.y1 - box.y0);
    TextureSampler sampler(sampling);
    constexpr int kRun = TextureSampler::kMaxRun;
    for (int y = box.y0; y < box.y1; ++y) {
        uint8_t* row = out.row(y - box.y0);
        for (int x = box.x0; x < box.x1; x += kRun) {
            const int n = std::min(kRun, box.x1 - x);
            uint8_t* at = row + (x - box.x0) * Image::kBytesPerPixel;
            // The sampler may write into the row or hand back a pointer to pixels it has
            // elsewhere; only the second case needs the copy.
            const uint8_t* samples = sampler.run(x, y + 0.5, n, at);
            if (samples != at)
                std::memcpy(at, samples, static_cast<std::size_t>(n) * Image::kBytesPerPixel);
        }
    }
    return out;
}

// Per row, the columns between the first and the last sample that is not 0 in all four
// channels: a kept translucent picture is drawn without its empty ends.
std::vector<ColumnSpan> visibleColumns(const Image& samples) {
    std::vector<ColumnSpan> spans(static_cast<std::size_t>(samples.height()));
    const auto empty = [](const uint8_t* p) { return (p[0] | p[1] | p[2] | p[3]) == 0; };
    for (int y = 0; y < samples.height(); ++y) {
        const uint8_t* row = samples.row(y);
        // Transparent pixels between two visible ones stay inside the span. In a row of five with
        // only the ends empty the result is {1, 4}; a wholly empty row gives first == end, a span
        // of no columns.
        int first = 0, end = samples.width();
        while (first < end && empty(row + first * Image::kBytesPerPixel))
            ++first;
        while (end > first && empty(row + (end - 1) * Image::kBytesPerPixel))
            --end;
        spans[static_cast<std::size_t>(y)] = {first, end};
    }
    return spans;
}

}  // namespace

void ResampledPictures::startFrame() {
    ++frame_;
    std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) {
        // With frame_ now 6, an entry last used in frame 5 stays and one last used in frame 4
        // goes.
        if (e->lastFrame + 1 >= frame_) return false;
        bytes_ -= e->samples.byteSize();
        return true;
    });
}

bool ResampledPictures::matches(const Entry& e, uint64_t version, const TextureSampling& s,
                                const PixelRect& box) const {
    // The colour factor is not compared, because serve passes the caller's own factor on and the
    // samples are kept unmodulated.
    return e.version == version && e.box == box && e.texels == s.texels && e.mapping == s.mapping;
}

TextureSampling ResampledPictures::serve(const TextureSampling& sampling, uint64_t pictureVersion,
                                         const PixelRect& box) {
    if (!worthKeeping(sampling, box)) return sampling;
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        return matches(*e, pictureVersion, sampling, box);
    });
    if (found == entries_.end()) {
        // A full table evicts nothing here; room comes only when startFrame drops stale entries.
        if (entries_.size() >= kMaxEntries) return sampling;
        auto entry = std::make_unique<Entry>();
        *entry = {pictureVersion, sampling.mapping, sampling.texels, box, Image(), {}, frame_};
        entries_.push_back(std::move(entry));
        return sampling;
    }
    Entry& e = **found;
    if (e.samples.empty()) {
        const auto size = static_cast<std::size_t>(box.x1 - box.x0) *
                          static_cast<std::size_t>(box.y1 - box.y0) * Image::kBytesPerPixel;
        // Noted in this very frame (drawn twice) or over budget: draw it as it is.
        if (e.lastFrame == frame_ || bytes_ + size > kBudgetBytes) {
            // Marked as used even though nothing was kept, so that the note survives the next
            // startFrame and the draw can be tried again.
            e.lastFrame = frame_;
            return sampling;
        }
        e.samples = resample(sampling, box);
        e.visible = visibleColumns(e.samples);
        bytes_ += e.samples.byteSize();
    }
    e.lastFrame = frame_;
    TextureSampling kept = sampling;
    // This pointer and the one to the visible spans stay good until startFrame drops the entry, at
    // the earliest the second call from now. Draws recorded with them must be done by then.
    kept.texture = &e.samples;
    // Shifts screen pixels to the image's own origin: with box.x0 at 40, the pixel centre 40.5
    // reads at 0.5, inside column 0.
    kept.mapping = {1, 0, -static_cast<double>(box.x0), 0, 1, -static_cast<double>(box.y0)};
    kept.texels = PixelRect::of(e.samples);
    kept.nearest = true;
    kept.visible = e.visible.data();
    return kept;
}

}  // namespace engine
