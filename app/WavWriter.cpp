/*
 * Streams float samples to a 16-bit stereo PCM WAV file whose length is unknown until the end.
 * Opening writes a header with zero sizes, each write converts a block and adds to the running
 * byte count, and finishing seeks back to fill in the two size fields before closing. The first
 * failure is logged and remembered; later writes then do nothing, and finishing only closes the
 * file and returns false.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/audio/PcmData.h"
#include "engine/base/Log.h"

namespace {

constexpr std::size_t kHeaderBytes = 44;
constexpr uint32_t kBytesPerFrame = 4;  // two channels of 16 bits
constexpr long kRiffSizeOffset = 4;
constexpr long kDataSizeOffset = 40;
constexpr uint16_t kPcmFormat = 1;
constexpr uint16_t kBitsPerSample = 16;
// The RIFF size field counts everything after itself, in 32 bits.
constexpr uint64_t kMaxDataBytes = (UINT32_MAX - (kHeaderBytes - 8)) / 4 * 4;

static_assert(engine::kMixChannels == 2, "the file is written as stereo");

// Lowest byte first, whatever the machine's own order: 44100 in 4 bytes gives 44 AC 00 00.
void appendLittleEndian(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The array type accepts only four-letter literals; their terminating zero is not written.
void appendTag(std::vector<unsigned char>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}

std::vector<unsigned char> header(uint32_t dataBytes) {
    constexpr uint32_t kChannels = engine::kMixChannels;
    constexpr uint32_t kRate = engine::kMixSampleRate;
    // Bytes per stereo frame: 2 * 16 / 8 = 4.
    constexpr uint32_t kBlockAlign = kChannels * kBitsPerSample / 8;
    std::vector<unsigned char> out;
    out.reserve(kHeaderBytes);
    appendTag(out, "RIFF");
    appendLittleEndian(out, static_cast<uint32_t>(kHeaderBytes - 8 + dataBytes), 4);
    appendTag(out, "WAVE");
    appendTag(out, "fmt ");
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, kPcmFormat, 2);
    appendLittleEndian(out, kChannels, 2);
    appendLittleEndian(out, kRate, 4);
    appendLittleEndian(out, kRate * kBlockAlign, 4);
    appendLittleEndian(out, kBlockAlign, 2);
    appendLittleEndian(out, kBitsPerSample, 2);
    appendTag(out, "data");
    appendLittleEndian(out, dataBytes, 4);
    return out;
}

// Rounds to nearest whatever the floating-point mode, so every machine writes the same bytes.
int16_t toPcm16(float sample) {
    // Clamping first keeps loud samples from wrapping; 1.0 gives 32767, -1.0 gives -32767 and 0.5
    // gives 16384.
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

// Callers clear errno before the file call, so a stale code is not reported; zero means the
// library gave no reason.
std::string errnoText() {
    return errno != 0 ? std::strerror(errno) : "the write failed";
}

}  // namespace

WavWriter::~WavWriter() {
    if (file_) (void)finish();
}

bool WavWriter::open(const std::string& path) {
    path_ = path;
    errno = 0;
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (!file_) {
        fail(errnoText());
        return false;
    }
    return writeHeader();
}

void WavWriter::write(const float* samples, std::size_t frames) {
    if (!file_ || failed_ || frames == 0) return;
    // Checked before converting, so a block that would overflow the 32-bit sizes is refused whole,
    // not cut short.
    if (dataBytes_ + frames * kBytesPerFrame > kMaxDataBytes) {
        fail("the recording outgrew the 4 GiB a WAV file can hold");
        return;
    }
    buffer_.clear();
    for (std::size_t i = 0; i < frames * engine::kMixChannels; ++i)
        appendLittleEndian(buffer_, static_cast<uint16_t>(toPcm16(samples[i])), 2);
    errno = 0;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_.get()) != buffer_.size()) {
        fail(errnoText());
        return;
    }
    dataBytes_ += buffer_.size();
}

bool WavWriter::finish() {
    // Nothing is open, either because opening failed or because an earlier call closed the file,
    // so repeating the call is harmless.
    if (!file_) return !failed_;
    if (!failed_) {
        const std::vector<unsigned char> sized = header(static_cast<uint32_t>(dataBytes_));
        errno = 0;
        std::FILE* file = file_.get();
        // Each field sits at the same offset in the rebuilt header as in the file, so only its 4
        // bytes are overwritten.
        const auto put = [&](long offset, std::size_t at) {
            return std::fseek(file, offset, SEEK_SET) == 0 &&
                   std::fwrite(sized.data() + at, 1, 4, file) == 4;
        };
        if (!put(kRiffSizeOffset, kRiffSizeOffset) || !put(kDataSizeOffset, kDataSizeOffset))
            fail(errnoText());
    }
    // Buffered data reaches the disk only at close, so its failure is a write failure too.
    errno = 0;
    // Releasing ownership first keeps the destructor from closing the file again.
    if (std::fclose(file_.release()) != 0 && !failed_) fail(errnoText());
    return !failed_;
}

void WavWriter::fail(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    engine::log("RUNNER: cannot write \"%s\": %s", path_.c_str(), why.c_str());
}

bool WavWriter::writeHeader() {
    const std::vector<unsigned char> empty = header(0);
    errno = 0;
    if (std::fwrite(empty.data(), 1, empty.size(), file_.get()) != empty.size()) {
        fail(errnoText());
        return false;
    }
    return true;
}
