#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
}

namespace engine {
namespace {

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

// One file's decoding from open to the last resampled frame. Each step returns an empty
// string on success or the reason it failed.
class FileDecoder {
public:
    std::string open(const std::filesystem::path& path);
    std::string decodeAll();
    std::shared_ptr<PcmData> takeResult() { return std::move(pcm_); }

private:
    std::string openCodec();
    std::string openResampler();
    std::string sendAndReceive(const AVPacket* packet);  // null packet: flush the decoder
    std::string appendConverted(const uint8_t** input, int inputFrames);
    void trimToDeclaredLength();

    std::unique_ptr<AVFormatContext, FormatCloser> format_;
    std::unique_ptr<AVCodecContext, CodecFreer> codec_;
    std::unique_ptr<SwrContext, ResamplerFreer> resampler_;
    std::unique_ptr<AVFrame, FrameFreer> frame_{av_frame_alloc()};
    const AVStream* stream_ = nullptr;
    std::shared_ptr<PcmData> pcm_ = std::make_shared<PcmData>();
};

std::string FileDecoder::open(const std::filesystem::path& path) {
    // Only plain files: a playlist-style container must not make the decoder open URLs.
    Options options;
    av_dict_set(&options.dictionary, "protocol_whitelist", "file", 0);
    AVFormatContext* rawFormat = nullptr;
    const int opened = avformat_open_input(&rawFormat, path.c_str(), nullptr, &options.dictionary);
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
    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_ || !frame_) return "out of memory";
    if (const int copied = avcodec_parameters_to_context(codec_.get(), stream_->codecpar);
        copied < 0) {
        return errorText(copied);
    }
    if (const int opened = avcodec_open2(codec_.get(), codec, nullptr); opened < 0) {
        return errorText(opened);
    }
    if (codec_->sample_rate <= 0 || codec_->ch_layout.nb_channels <= 0) {
        return "no sample rate or channel count";
    }
    return openResampler();
}

std::string FileDecoder::openResampler() {
    ChannelLayout input;
    if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&input.layout, codec_->ch_layout.nb_channels);
    } else if (const int copied = av_channel_layout_copy(&input.layout, &codec_->ch_layout);
               copied < 0) {
        return errorText(copied);
    }
    ChannelLayout output;
    av_channel_layout_default(&output.layout, kMixChannels);
    SwrContext* raw = nullptr;
    const int made =
        swr_alloc_set_opts2(&raw, &output.layout, AV_SAMPLE_FMT_FLT, kMixSampleRate, &input.layout,
                            codec_->sample_fmt, codec_->sample_rate, 0, nullptr);
    resampler_.reset(raw);
    if (made < 0) return errorText(made);
    if (const int ready = swr_init(resampler_.get()); ready < 0) return errorText(ready);
    return {};
}

std::string FileDecoder::decodeAll() {
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!packet) return "out of memory";
    // A read error is taken as the end of a cut-off file: what came before still plays.
    while (av_read_frame(format_.get(), packet.get()) >= 0) {
        std::string failed;
        if (packet->stream_index == stream_->index) failed = sendAndReceive(packet.get());
        av_packet_unref(packet.get());
        if (!failed.empty()) return failed;
    }
    if (std::string failed = sendAndReceive(nullptr); !failed.empty()) return failed;
    if (std::string failed = appendConverted(nullptr, 0); !failed.empty()) return failed;
    trimToDeclaredLength();
    if (pcm_->frames() == 0) return "no sound in the file";
    return {};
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
        std::string failed =
            appendConverted(const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
        av_frame_unref(frame_.get());
        if (!failed.empty()) return failed;
    }
}

// With no input this drains what the resampler still holds.
std::string FileDecoder::appendConverted(const uint8_t** input, int inputFrames) {
    while (true) {
        const int room = swr_get_out_samples(resampler_.get(), inputFrames);
        if (room < 0) return errorText(room);
        if (room == 0) return {};
        const std::size_t start = pcm_->samples.size();
        pcm_->samples.resize(start + static_cast<std::size_t>(room) * kMixChannels);
        auto* out = reinterpret_cast<uint8_t*>(pcm_->samples.data() + start);
        const int made = swr_convert(resampler_.get(), &out, room, input, inputFrames);
        if (made < 0) {
            pcm_->samples.resize(start);
            return errorText(made);
        }
        pcm_->samples.resize(start + static_cast<std::size_t>(made) * kMixChannels);
        // Fed input is consumed in one call; only the drain needs to loop until empty.
        if (input || made == 0) return {};
    }
}

// AAC pads its last frame; the container's duration says where the sound really ends.
void FileDecoder::trimToDeclaredLength() {
    if (stream_->duration == AV_NOPTS_VALUE || stream_->duration <= 0) return;
    const int64_t declared =
        av_rescale_q(stream_->duration, stream_->time_base, AVRational{1, kMixSampleRate});
    if (declared > 0 && static_cast<std::size_t>(declared) < pcm_->frames()) {
        pcm_->samples.resize(static_cast<std::size_t>(declared) * kMixChannels);
    }
}

}  // namespace

DecodedAudio decodeAudioFile(const std::filesystem::path& path) {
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
    std::shared_ptr<PcmData> pcm = decoder.takeResult();
    pcm->samples.shrink_to_fit();
    return {std::move(pcm), {}};
}

}  // namespace engine
