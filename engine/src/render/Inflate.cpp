/*
 * Unpacks a compressed buffer held in memory, giving either the bytes or a text saying why not.
 * The first two bytes decide whether zlib is to read a gzip or zlib header or to take the input as
 * raw deflate. One loop then hands over input, grows the output by a chunk and calls inflate,
 * until zlib reports the end of the stream, the caller's limit is reached or an error shows.
 */
#include "engine/render/Inflate.h"

#define ZLIB_CONST  // next_in points at const input
#include <zlib.h>

#include <algorithm>
#include <limits>

namespace engine {
namespace {

constexpr int kMaxWindowBits = 15;
constexpr int kAutoDetectZlibOrGzip = 32;  // added to the window bits: zlib reads either header
constexpr std::size_t kChunk = 64u << 10;

bool looksLikeGzip(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

// RFC 1950: method 8 (deflate), a window of at most 32 KiB, and a header check that makes
// the first two bytes a multiple of 31.
bool looksLikeZlib(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2) return false;
    const unsigned cmf = bytes[0];
    const unsigned flg = bytes[1];
    return (cmf & 0x0f) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}

// Owns the z_stream so every exit path ends it.
class InflateStream {
public:
    // zlib wants the allocator fields set before this call; the zeroed stream_ leaves them null,
    // which selects its own allocator.
    explicit InflateStream(int windowBits) { ok_ = inflateInit2(&stream_, windowBits) == Z_OK; }
    ~InflateStream() {
        if (ok_) inflateEnd(&stream_);
    }
    // zlib's internal state belongs to this one z_stream, and a copy would end it a second time.
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
    bool ok() const { return ok_; }
    z_stream& get() { return stream_; }

private:
    z_stream stream_{};
    bool ok_ = false;
};

InflateResult failure(std::string why) {
    return {std::nullopt, std::move(why)};
}

std::string zlibMessage(const z_stream& stream, int code) {
    if (stream.msg) return stream.msg;
    return "zlib error " + std::to_string(code);
}

}  // namespace

InflateResult inflateBytes(std::span<const uint8_t> compressed, std::size_t maxOutput) {
    if (compressed.empty()) return failure("no compressed data");
    // Gives 15 + 32 = 47 when a header is recognised and -15 otherwise; negative window bits mean
    // raw deflate with no header or checksum.
    const int windowBits = looksLikeGzip(compressed) || looksLikeZlib(compressed)
                               ? kMaxWindowBits + kAutoDetectZlibOrGzip
                               : -kMaxWindowBits;
    InflateStream inflater(windowBits);
    if (!inflater.ok()) return failure("cannot start zlib");
    z_stream& stream = inflater.get();

    std::vector<uint8_t> out;
    std::size_t consumed = 0;
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        // avail_in is a uInt, so input longer than that type can count goes in pieces, the next
        // one once zlib has used up the last.
        if (stream.avail_in == 0 && consumed < compressed.size()) {
            const std::size_t take = std::min<std::size_t>(compressed.size() - consumed,
                                                           std::numeric_limits<uInt>::max());
            stream.next_in = compressed.data() + consumed;
            stream.avail_in = static_cast<uInt>(take);
            consumed += take;
        }
        // Also keeps room at 1 or more below, so inflate has space to write to.
        if (out.size() >= maxOutput) {
            return failure("inflates to more than " + std::to_string(maxOutput) + " bytes");
        }
        const std::size_t room = std::min(kChunk, maxOutput - out.size());
        const std::size_t before = out.size();
        out.resize(before + room);
        // Set afresh each round because the resize may have moved the buffer.
        stream.next_out = out.data() + before;
        stream.avail_out = static_cast<uInt>(room);
        code = inflate(&stream, Z_NO_FLUSH);
        // Drops the unwritten tail: 65536 bytes of room with 65000 still available leaves 536 new
        // ones.
        out.resize(before + room - stream.avail_out);
        if (code == Z_NEED_DICT) return failure("compressed data needs a preset dictionary");
        if (code == Z_DATA_ERROR || code == Z_MEM_ERROR || code == Z_STREAM_ERROR) {
            return failure("corrupt compressed data (" + zlibMessage(stream, code) + ")");
        }
        // Z_BUF_ERROR alone is not fatal. The data counts as truncated when no input remains and
        // zlib either made no progress or stopped with output space to spare, which means it was
        // waiting for more input.
        const bool inputLeft = stream.avail_in > 0 || consumed < compressed.size();
        const bool stalled = code == Z_BUF_ERROR || (stream.avail_out > 0 && code == Z_OK);
        if (!inputLeft && stalled) return failure("truncated compressed data");
    }
    return {std::move(out), {}};
}

}  // namespace engine
