#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace engine {
namespace {

// Only what the game's sounds come in: AAC in MPEG-4 (the pack's and the real art's), and
// plain PCM in WAV, whose decoded size is bounded by the file's. Any other of FFmpeg's
// formats is one more parser for an attacker, and some (FLAC of an hour's silence in 5 MB)
// decode to gigabytes.
constexpr const char* kContainers = "mov,wav";
constexpr AVCodecID kCodecs[] = {AV_CODEC_ID_AAC, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S24LE,
                                 AV_CODEC_ID_PCM_F32LE};
constexpr const char* kFormatsPlayed = "not AAC in .m4a or PCM in .wav";
// The longest sound decoded (the game's longest is a minute of music), and the rates a
// sound may have: at most 64 MB of mix-rate stereo, however the file describes itself.
constexpr int64_t kLongestSeconds = 180;
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 96000;

// An AAC-LC decoder lags one frame behind what went into the encoder.
constexpr int kAacPrimingFrames = 1024;
// libsoxr at 20 bits (stopband about -120 dB, far under a 16-bit source's noise) with the
// passband to 95% of the lower Nyquist: 20.9 kHz at the mix rate, beyond hearing, and all
// but the top 5% of a 22.05 kHz source. Its filters reach about 170 source frames either
// side (8 kHz to 96 kHz sources), so 50 ms of wrap-around context leaves them a wide margin.
constexpr const char* kResampler = "soxr";
constexpr double kResamplerPrecisionBits = 20;
constexpr double kResamplerCutoff = 0.95;
constexpr double kLoopContextSeconds = 0.05;
// Fed whole, a long sound makes the resampler buffer all of it: pieces of this size keep its
// work in cache and are several times faster.
constexpr std::size_t kResamplePieceFrames = 16384;

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
// Open options; FFmpeg may swap the dictionary for the ones it did not use.
struct Options {
    AVDictionary* dictionary = nullptr;
    Options() = default;
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
    ~Options() { av_dict_free(&dictionary); }
};

// A channel layout that always gets uninitialised, whatever it was filled from.
struct ChannelLayout {
    AVChannelLayout layout{};
    ChannelLayout() = default;
    explicit ChannelLayout(int channels) { av_channel_layout_default(&layout, channels); }
    ChannelLayout(const ChannelLayout&) = delete;
    ChannelLayout& operator=(const ChannelLayout&) = delete;
    ~ChannelLayout() { av_channel_layout_uninit(&layout); }
};

// FFmpeg's own complaint ("moov atom not found") says more than its error code, so it is
// kept for our one log line instead of going to stderr on its own. Per thread, because
// the callback is global.
thread_local std::string lastComplaint;

void keepComplaint(void* context, int level, const char* format, va_list arguments) {
    if (level > AV_LOG_ERROR) return;
    char line[512];
    int printPrefix = 0;
    av_log_format_line2(context, level, format, arguments, line, sizeof line, &printPrefix);
    lastComplaint = line;
    while (!lastComplaint.empty() && std::strchr("\r\n ", lastComplaint.back())) {
        lastComplaint.pop_back();
    }
}

std::string withComplaint(std::string reason) {
    if (!lastComplaint.empty()) reason += " (" + lastComplaint + ")";
    return reason;
}

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

std::string tooLongText() {
    return "longer than " + std::to_string(kLongestSeconds) + " s";
}

// A length the container declares (or, while decoding, what came out so far) beyond the
// longest sound; empty when within it.
std::string checkLength(int64_t length, AVRational unit) {
    if (length == AV_NOPTS_VALUE || length <= 0) return {};
    if (av_compare_ts(length, unit, kLongestSeconds, AVRational{1, 1}) > 0) return tooLongText();
    return {};
}

// A file's sound at its own rate, interleaved, in one channel or two: a mono sound is
// resampled once and only then copied to both sides.
struct SourceSound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::size_t begin = 0;  // in frames: the sound proper, without the codec's padding
    std::size_t end = 0;

    std::size_t frames() const { return end - begin; }
    const float* at(std::size_t frame) const {
        return samples.data() + (begin + frame) * static_cast<std::size_t>(channels);
    }
};

// Appends what one swresample context makes of its input to an interleaved float buffer.
// With no input it drains what the context still holds.
std::string convertInto(SwrContext* converter, int channels, std::vector<float>& out,
                        const uint8_t* const* input, int inputFrames) {
    while (true) {
        const int room = swr_get_out_samples(converter, inputFrames);
        if (room < 0) return errorText(room);
        if (room == 0) return {};
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(room) * static_cast<std::size_t>(channels));
        auto* target = reinterpret_cast<uint8_t*>(out.data() + start);
        const int made =
            swr_convert(converter, &target, room, const_cast<const uint8_t**>(input), inputFrames);
        if (made < 0) {
            out.resize(start);
            return errorText(made);
        }
        out.resize(start + static_cast<std::size_t>(made) * static_cast<std::size_t>(channels));
        // Fed input is consumed in one call; only the drain needs to loop until empty.
        if (input || made == 0) return {};
    }
}

// One file's decoding from open to its last frame, at the file's own rate. Each step
// returns an empty string on success or the reason it failed.
class FileDecoder {
public:
    std::string open(const std::filesystem::path& path);
    std::string decodeAll();
    SourceSound takeSound() { return std::move(sound_); }

private:
    std::string openCodec();
    std::string openConverter(const AVFrame& first);
    std::string sendAndReceive(const AVPacket* packet);  // null packet: flush the decoder
    std::string convertFrame(const AVFrame& frame);
    void noteTiming(const AVPacket& packet);
    void trimPadding();

    std::unique_ptr<AVFormatContext, FormatCloser> format_;
    std::unique_ptr<AVCodecContext, CodecFreer> codec_;
    std::unique_ptr<SwrContext, ResamplerFreer> converter_;
    std::unique_ptr<AVFrame, FrameFreer> frame_{av_frame_alloc()};
    const AVStream* stream_ = nullptr;
    // What the converter was set up for: every frame must match it.
    int inputFormat_ = -1;
    int inputChannels_ = 0;
    int64_t firstPts_ = AV_NOPTS_VALUE;  // of the stream's first packet
    int64_t skippedByDecoder_ = 0;       // frames the container told the decoder to drop
    SourceSound sound_;
};

std::string FileDecoder::open(const std::filesystem::path& path) {
    // Only plain files: a playlist-style container must not make the decoder open URLs.
    Options options;
    av_dict_set(&options.dictionary, "protocol_whitelist", "file", 0);
    av_dict_set(&options.dictionary, "format_whitelist", kContainers, 0);
    AVFormatContext* rawFormat = nullptr;
    const int opened = avformat_open_input(&rawFormat, path.c_str(), nullptr, &options.dictionary);
    // A container off the list is refused as an invalid argument, once probed.
    if (opened == AVERROR(EINVAL) || opened == AVERROR_INVALIDDATA) {
        lastComplaint.clear();
        return kFormatsPlayed;
    }
    if (opened < 0) return errorText(opened);
    format_.reset(rawFormat);
    if (const int found = avformat_find_stream_info(format_.get(), nullptr); found < 0) {
        return errorText(found);
    }
    return openCodec();
}

std::string FileDecoder::openCodec() {
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0 || !codec) return "no audio stream";
    stream_ = format_->streams[index];
    if (std::find(std::begin(kCodecs), std::end(kCodecs), stream_->codecpar->codec_id) ==
        std::end(kCodecs)) {
        return kFormatsPlayed;
    }
    if (const std::string tooLong = checkLength(stream_->duration, stream_->time_base);
        !tooLong.empty()) {
        return tooLong;
    }
    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_ || !frame_) return "out of memory";
    if (const int copied = avcodec_parameters_to_context(codec_.get(), stream_->codecpar);
        copied < 0) {
        return errorText(copied);
    }
    if (const int opened = avcodec_open2(codec_.get(), codec, nullptr); opened < 0) {
        return errorText(opened);
    }
    return {};
}

// Set up from the first decoded frame, which says what the decoder really puts out (the
// container's parameters may say otherwise). Mono stays mono for now; more than two
// channels are mixed down to stereo.
std::string FileDecoder::openConverter(const AVFrame& first) {
    if (first.sample_rate <= 0 || first.ch_layout.nb_channels <= 0) {
        return "no sample rate or channel count";
    }
    if (first.sample_rate < kLowestRate || first.sample_rate > kHighestRate) {
        return "a sample rate of " + std::to_string(first.sample_rate) + " Hz";
    }
    ChannelLayout input;
    if (first.ch_layout.nb_channels == 1 || first.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&input.layout, first.ch_layout.nb_channels);
    } else if (const int copied = av_channel_layout_copy(&input.layout, &first.ch_layout);
               copied < 0) {
        return errorText(copied);
    }
    sound_.rate = first.sample_rate;
    sound_.channels = first.ch_layout.nb_channels == 1 ? 1 : kMixChannels;
    ChannelLayout output(sound_.channels);
    SwrContext* raw = nullptr;
    const int made =
        swr_alloc_set_opts2(&raw, &output.layout, AV_SAMPLE_FMT_FLT, sound_.rate, &input.layout,
                            static_cast<AVSampleFormat>(first.format), sound_.rate, 0, nullptr);
    converter_.reset(raw);
    if (made < 0) return errorText(made);
    if (const int ready = swr_init(converter_.get()); ready < 0) return errorText(ready);
    inputFormat_ = first.format;
    inputChannels_ = first.ch_layout.nb_channels;
    return {};
}

std::string FileDecoder::decodeAll() {
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!packet) return "out of memory";
    // A read error is taken as the end of a cut-off file: what came before still plays.
    while (av_read_frame(format_.get(), packet.get()) >= 0) {
        std::string failed;
        if (packet->stream_index == stream_->index) {
            noteTiming(*packet);
            failed = sendAndReceive(packet.get());
        }
        av_packet_unref(packet.get());
        if (!failed.empty()) return failed;
    }
    if (std::string failed = sendAndReceive(nullptr); !failed.empty()) return failed;
    if (converter_) {
        if (std::string failed =
                convertInto(converter_.get(), sound_.channels, sound_.samples, nullptr, 0);
            !failed.empty()) {
            return failed;
        }
    }
    trimPadding();
    if (sound_.frames() == 0) return "no sound in the file";
    return {};
}

void FileDecoder::noteTiming(const AVPacket& packet) {
    if (firstPts_ == AV_NOPTS_VALUE && packet.pts != AV_NOPTS_VALUE) firstPts_ = packet.pts;
    std::size_t size = 0;
    const uint8_t* skip = av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    if (skip && size >= 4) {
        // Little-endian 32 bits: the frames to drop at the start of this packet.
        skippedByDecoder_ += static_cast<int64_t>(skip[0]) | static_cast<int64_t>(skip[1]) << 8 |
                             static_cast<int64_t>(skip[2]) << 16 |
                             static_cast<int64_t>(skip[3]) << 24;
    }
}

std::string FileDecoder::sendAndReceive(const AVPacket* packet) {
    const int sent = avcodec_send_packet(codec_.get(), packet);
    // A damaged packet is skipped like a decoder on a device would; the rest still plays.
    if (sent == AVERROR_INVALIDDATA) return {};
    if (sent < 0 && sent != AVERROR_EOF) return errorText(sent);
    while (true) {
        const int received = avcodec_receive_frame(codec_.get(), frame_.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return {};
        if (received == AVERROR_INVALIDDATA) continue;
        if (received < 0) return errorText(received);
        std::string failed = convertFrame(*frame_);
        av_frame_unref(frame_.get());
        if (!failed.empty()) return failed;
    }
}

std::string FileDecoder::convertFrame(const AVFrame& frame) {
    if (!converter_) {
        if (std::string failed = openConverter(frame); !failed.empty()) return failed;
    }
    // The converter reads as many channel planes as it was set up for: a frame that
    // changed its layout would be read past its end.
    if (frame.format != inputFormat_ || frame.ch_layout.nb_channels != inputChannels_ ||
        frame.sample_rate != sound_.rate) {
        return "the sound changes its format partway through";
    }
    if (std::string failed = convertInto(converter_.get(), sound_.channels, sound_.samples,
                                         frame.extended_data, frame.nb_samples);
        !failed.empty()) {
        return failed;
    }
    // A container may understate its length: what comes out is what counts. A frame of
    // priming's slack, so a sound of exactly the longest length still passes.
    const auto decoded = static_cast<int64_t>(sound_.samples.size()) / sound_.channels;
    return checkLength(decoded - kAacPrimingFrames, AVRational{1, sound_.rate});
}

// What FFmpeg 5.1 makes of an AAC .m4a written by its own encoder (measured): with an edit
// list the first packet has pts -1024 and carries AV_PKT_DATA_SKIP_SAMPLES of 1024, which
// the decoder applies, and the duration is the edit's, the sound exactly. Written with
// use_editlist=0 nothing is skipped, the first packet has pts 0 and the duration counts
// from there: priming plus sound. An iTunSMPB tag gives the skip side data, but pts stays 0
// and the duration still counts the priming. The codec parameters' initial_padding and
// trailing_padding stay 0 in all three. So where nothing was skipped the codec's padding is
// cut here, and the declared duration is taken to count from pts 0.
void FileDecoder::trimPadding() {
    const std::size_t decoded =
        sound_.samples.size() / static_cast<std::size_t>(std::max(sound_.channels, 1));
    int64_t priming = 0;
    int64_t trailing = 0;
    if (skippedByDecoder_ == 0) {
        const AVCodecParameters& parameters = *stream_->codecpar;
        const bool aacLc =
            codec_->codec_id == AV_CODEC_ID_AAC && codec_->profile == FF_PROFILE_AAC_LOW;
        priming = parameters.initial_padding > 0 ? parameters.initial_padding
                  : aacLc                        ? kAacPrimingFrames
                                                 : 0;
        trailing = std::max(parameters.trailing_padding, 0);
    }
    sound_.begin = std::min(static_cast<std::size_t>(priming), decoded);
    sound_.end = decoded - std::min(static_cast<std::size_t>(trailing), decoded - sound_.begin);
    if (stream_->duration == AV_NOPTS_VALUE || stream_->duration <= 0 || sound_.rate <= 0) return;
    const AVRational frameTime{1, sound_.rate};
    const int64_t declared = av_rescale_q(stream_->duration, stream_->time_base, frameTime);
    const int64_t firstPts =
        firstPts_ == AV_NOPTS_VALUE ? 0 : av_rescale_q(firstPts_, stream_->time_base, frameTime);
    // A timeline that does not start at zero counts its duration from its own start.
    const int64_t lead =
        firstPts > 0 ? 0 : std::max<int64_t>(0, firstPts + skippedByDecoder_ + priming);
    const int64_t length = declared - lead;
    if (length > 0 && static_cast<std::size_t>(length) < sound_.frames()) {
        sound_.end = sound_.begin + static_cast<std::size_t>(length);
    }
}

// The mix rate's frames per source frame as the smallest whole ratio: every `sourcePeriod`
// source frames make exactly `mixPeriod` mix frames.
struct RateRatio {
    int64_t mixPeriod = 1;
    int64_t sourcePeriod = 1;

    explicit RateRatio(int rate) {
        const int64_t common = std::gcd(int64_t{kMixSampleRate}, int64_t{rate});
        mixPeriod = kMixSampleRate / common;
        sourcePeriod = rate / common;
    }
    std::size_t mixFrames(std::size_t sourceFrames) const {  // rounded to the nearest
        return static_cast<std::size_t>(
            (static_cast<int64_t>(sourceFrames) * mixPeriod + sourcePeriod / 2) / sourcePeriod);
    }
};

// Resamples a sound to the mix rate, keeping its channel count.
class MixRateConverter {
public:
    std::string open(const SourceSound& sound, std::size_t inputFrames);
    // Feeds `count` frames of the sound played as a ring, starting at frame `from`.
    std::string feedRing(std::size_t from, std::size_t count);
    std::string finish() {
        return convertInto(converter_.get(), sound_->channels, out_, nullptr, 0);
    }
    std::vector<float> take() { return std::move(out_); }

private:
    const SourceSound* sound_ = nullptr;
    std::unique_ptr<SwrContext, ResamplerFreer> converter_;
    std::vector<float> out_;
};

std::string MixRateConverter::open(const SourceSound& sound, std::size_t inputFrames) {
    sound_ = &sound;
    ChannelLayout layout(sound.channels);
    SwrContext* raw = nullptr;
    const int made = swr_alloc_set_opts2(&raw, &layout.layout, AV_SAMPLE_FMT_FLT, kMixSampleRate,
                                         &layout.layout, AV_SAMPLE_FMT_FLT, sound.rate, 0, nullptr);
    converter_.reset(raw);
    if (made < 0) return errorText(made);
    if (const int set = av_opt_set(raw, "resampler", kResampler, 0); set < 0) return errorText(set);
    if (const int set = av_opt_set_double(raw, "precision", kResamplerPrecisionBits, 0); set < 0) {
        return errorText(set);
    }
    if (const int set = av_opt_set_double(raw, "cutoff", kResamplerCutoff, 0); set < 0) {
        return errorText(set);
    }
    if (const int ready = swr_init(raw); ready < 0) return errorText(ready);
    // Room for stereo even when mono, so copying it to both sides needs no second buffer.
    out_.reserve((RateRatio(sound.rate).mixFrames(inputFrames) + 1) * kMixChannels);
    return {};
}

// The ring is copied into whole pieces: fed as it lies, a sound of a few frames would go to
// the resampler a few frames at a time, and each call costs as much as a full piece.
std::string MixRateConverter::feedRing(std::size_t from, std::size_t count) {
    const std::size_t length = sound_->frames();
    const auto channels = static_cast<std::size_t>(sound_->channels);
    std::vector<float> piece;
    piece.reserve(std::min(count, kResamplePieceFrames) * channels);
    std::size_t at = from % length;
    while (count > 0) {
        const std::size_t frames = std::min(count, kResamplePieceFrames);
        piece.clear();
        for (std::size_t left = frames; left > 0;) {
            const std::size_t run = std::min(left, length - at);
            piece.insert(piece.end(), sound_->at(at), sound_->at(at) + run * channels);
            left -= run;
            at = (at + run) % length;
        }
        const auto* input = reinterpret_cast<const uint8_t*>(piece.data());
        if (std::string failed = convertInto(converter_.get(), sound_->channels, out_, &input,
                                             static_cast<int>(frames));
            !failed.empty()) {
            return failed;
        }
        count -= frames;
    }
    return {};
}

// The sound at the mix rate in its own channel count, round(frames * 44100 / rate) long.
// A loop is resampled with the ring around it, a whole number of rate periods of context
// on each side so the cut falls exactly on the output grid; a one-shot sees silence.
std::string resampleToMixRate(const SourceSound& sound, SoundUse use, std::vector<float>& out) {
    const RateRatio ratio(sound.rate);
    const std::size_t length = sound.frames();
    std::size_t context = 0;
    if (use == SoundUse::Loop) {
        const auto wanted = static_cast<int64_t>(kLoopContextSeconds * sound.rate) + 1;
        const int64_t periods = (wanted + ratio.sourcePeriod - 1) / ratio.sourcePeriod;
        context = static_cast<std::size_t>(periods * ratio.sourcePeriod);
    }
    const std::size_t fed = context + length + context;
    MixRateConverter converter;
    if (std::string failed = converter.open(sound, fed); !failed.empty()) return failed;
    const std::size_t ringStart = length - context % length;
    if (std::string failed = converter.feedRing(ringStart, fed); !failed.empty()) {
        return failed;
    }
    if (std::string failed = converter.finish(); !failed.empty()) return failed;
    out = converter.take();
    const auto channels = static_cast<std::size_t>(sound.channels);
    const std::size_t skip = ratio.mixFrames(context) * channels;
    const std::size_t keep = ratio.mixFrames(length) * channels;
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(skip, out.size())));
    out.resize(keep, 0.0f);  // a one-shot's filter tail may fall short of the rounded length
    return {};
}

// The mixer's stereo: a mono channel is copied to both sides at full level.
std::shared_ptr<PcmData> toMixChannels(std::vector<float> samples, int channels) {
    auto pcm = std::make_shared<PcmData>();
    if (channels == 1) {
        const std::size_t frames = samples.size();
        samples.resize(frames * kMixChannels);
        for (std::size_t frame = frames; frame-- > 0;) {
            samples[frame * 2] = samples[frame * 2 + 1] = samples[frame];
        }
    }
    pcm->samples = std::move(samples);
    pcm->samples.shrink_to_fit();
    return pcm;
}

}  // namespace

DecodedAudio decodeAudioFile(const std::filesystem::path& path, SoundUse use) {
    static const bool complaintsKept = [] {
        av_log_set_callback(&keepComplaint);
        return true;
    }();
    (void)complaintsKept;
    lastComplaint.clear();
    FileDecoder decoder;
    if (std::string failed = decoder.open(path); !failed.empty()) {
        return {nullptr, withComplaint(std::move(failed))};
    }
    if (std::string failed = decoder.decodeAll(); !failed.empty()) {
        return {nullptr, withComplaint(std::move(failed))};
    }
    SourceSound sound = decoder.takeSound();
    if (sound.rate == kMixSampleRate) {
        // Untouched, sample for sample: only the padding goes.
        const auto channels = static_cast<std::size_t>(sound.channels);
        sound.samples.resize(sound.end * channels);
        sound.samples.erase(
            sound.samples.begin(),
            sound.samples.begin() + static_cast<std::ptrdiff_t>(sound.begin * channels));
        return {toMixChannels(std::move(sound.samples), sound.channels), {}, false};
    }
    std::vector<float> resampled;
    if (std::string failed = resampleToMixRate(sound, use, resampled); !failed.empty()) {
        return {nullptr, withComplaint(std::move(failed))};
    }
    return {toMixChannels(std::move(resampled), sound.channels), {}, true};
}

}  // namespace engine
