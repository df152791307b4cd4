/*
 * Encodes samples to AAC and muxes them into a partial file that is renamed once complete.
 * writeM4a drives an M4aEncoder through open, encode and finish, and skips the remaining steps
 * after a failure. Frames go into the codec and packets come out through drain, which both encode
 * and finish use. Errors travel as text, with an empty string for success.
 */
#include "AacWriter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace sounds {
namespace {

constexpr int kBitRate = 96000;

// Closes the file if finish has not done so, as after a failure. That must come first, because pb
// is a field of the context being freed.
struct OutputCloser {
    void operator()(AVFormatContext* context) const {
        if (context->pb) avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
// FFmpeg's free functions take the address of a pointer and null it; here that is just the
// deleter's own copy.
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Good for one file: open, then encode once, then finish. After an error the object should only be
// destroyed, which releases whatever was reached.
class M4aEncoder {
public:
    explicit M4aEncoder(const M4aOptions& options) : options_(options) {}
    std::string open(const std::filesystem::path& file);
    std::string encode(const Samples& samples);
    std::string finish();

private:
    std::string openCodec();
    std::string drain(const AVFrame* frame);  // null frame: flush

    M4aOptions options_;
    std::unique_ptr<AVFormatContext, OutputCloser> format_;
    std::unique_ptr<AVCodecContext, CodecFreer> codec_;
    // Allocated with the object, so open has to test both before anything uses them.
    std::unique_ptr<AVFrame, FrameFreer> frame_{av_frame_alloc()};
    std::unique_ptr<AVPacket, PacketFreer> packet_{av_packet_alloc()};
    // Belongs to format_, which frees it, so it is held as a plain pointer.
    AVStream* stream_ = nullptr;
};

std::string M4aEncoder::open(const std::filesystem::path& file) {
    if (!frame_ || !packet_) return "out of memory";
    AVFormatContext* raw = nullptr;
    // The muxer is chosen by name; ipod is FFmpeg's MP4 variant for .m4a files.
    if (const int made = avformat_alloc_output_context2(&raw, nullptr, "ipod", file.c_str());
        made < 0) {
        return errorText(made);
    }
    format_.reset(raw);
    format_->flags |= AVFMT_FLAG_BITEXACT;
    stream_ = avformat_new_stream(format_.get(), nullptr);
    if (!stream_) return "out of memory";
    // The codec comes before the header, because openCodec fills in the stream parameters that the
    // header records.
    if (std::string failed = openCodec(); !failed.empty()) return failed;
    if (const int opened = avio_open(&format_->pb, file.c_str(), AVIO_FLAG_WRITE); opened < 0) {
        return errorText(opened);
    }
    // Only a non-default choice is passed on, so the pack's files stay as they always were.
    AVDictionary* muxerOptions = nullptr;
    if (!options_.editList) av_dict_set(&muxerOptions, "use_editlist", "0", 0);
    const int written = avformat_write_header(format_.get(), &muxerOptions);
    // avformat_write_header leaves the options it did not use in the dictionary, so it is freed
    // before the result is tested.
    av_dict_free(&muxerOptions);
    if (written < 0) return errorText(written);
    return {};
}

std::string M4aEncoder::openCodec() {
    const AVCodec* encoder = avcodec_find_encoder_by_name("aac");
    if (!encoder) return "FFmpeg has no aac encoder";
    codec_.reset(avcodec_alloc_context3(encoder));
    if (!codec_) return "out of memory";
    // Planar float keeps each channel in its own plane. With one channel everything is in data[0],
    // which encode relies on.
    codec_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec_->sample_rate = options_.sampleRate;
    av_channel_layout_default(&codec_->ch_layout, 1);
    codec_->bit_rate = kBitRate;
    // One tick is one sample, so encode can use a sample index as the timestamp.
    codec_->time_base = AVRational{1, options_.sampleRate};
    codec_->thread_count = 1;
    codec_->flags |= AV_CODEC_FLAG_BITEXACT;
    // Such containers keep the codec's setup data in their header, not in the stream. The flag
    // works only if set before avcodec_open2.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int opened = avcodec_open2(codec_.get(), encoder, nullptr); opened < 0)
        return errorText(opened);
    stream_->time_base = codec_->time_base;
    if (const int copied = avcodec_parameters_from_context(stream_->codecpar, codec_.get());
        copied < 0) {
        return errorText(copied);
    }
    return {};
}

// Cuts the samples into frames of the size the opened codec asks for. With 1024 per frame, 2500
// samples become 1024, 1024 and 452, stamped 0, 1024 and 2048. Only the last frame may be short
// and the stamps start at 0 on each call, so all samples must come in one call.
std::string M4aEncoder::encode(const Samples& samples) {
    const std::size_t frameSize = static_cast<std::size_t>(codec_->frame_size);
    for (std::size_t at = 0; at < samples.size(); at += frameSize) {
        const std::size_t count = std::min(frameSize, samples.size() - at);
        // The encoder may still hold the previous buffer, so the frame lets go of it and gets a
        // new one. This also resets the fields, which is why they are set again each time.
        av_frame_unref(frame_.get());
        frame_->nb_samples = static_cast<int>(count);
        frame_->format = codec_->sample_fmt;
        frame_->sample_rate = options_.sampleRate;
        if (const int copied = av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout);
            copied < 0) {
            return errorText(copied);
        }
        // Works out the buffer size from the sample count, format and channel layout, so those
        // must be set by now.
        if (const int got = av_frame_get_buffer(frame_.get(), 0); got < 0) return errorText(got);
        std::memcpy(frame_->data[0], samples.data() + at, count * sizeof(float));
        frame_->pts = static_cast<int64_t>(at);
        if (std::string failed = drain(frame_.get()); !failed.empty()) return failed;
    }
    return {};
}

// Sends one frame and takes every packet that is ready, which may be none while the encoder holds
// data back. EAGAIN means it wants more input and AVERROR_EOF that a flush is complete; both are
// normal ends.
std::string M4aEncoder::drain(const AVFrame* frame) {
    if (const int sent = avcodec_send_frame(codec_.get(), frame); sent < 0) return errorText(sent);
    while (true) {
        const int received = avcodec_receive_packet(codec_.get(), packet_.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return {};
        if (received < 0) return errorText(received);
        // Writing the header may have changed the stream's time base, so the stamps are converted
        // from the codec's.
        av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        // Takes over the packet's data and leaves packet_ blank, ready for the next round.
        if (const int written = av_interleaved_write_frame(format_.get(), packet_.get());
            written < 0) {
            return errorText(written);
        }
    }
}

// The order matters: the held back packets must be written before the trailer, and the trailer
// before the file closes. Closing here rather than in the deleter lets a late write error be
// reported.
std::string M4aEncoder::finish() {
    if (std::string failed = drain(nullptr); !failed.empty()) return failed;
    if (const int written = av_write_trailer(format_.get()); written < 0) return errorText(written);
    if (const int closed = avio_closep(&format_->pb); closed < 0) return errorText(closed);
    return {};
}

}  // namespace

std::string writeM4a(const std::filesystem::path& file, const Samples& samples,
                     const M4aOptions& options) {
    if (samples.empty()) return "no samples";
    // Written beside the target and renamed, so a stopped build never leaves half a file;
    // the muxer wants the partial name to end in .m4a too.
    const std::filesystem::path partial =
        file.parent_path() / (".partial-" + file.filename().string());
    std::string failed;
    {
        // The inner scope destroys the encoder, and so closes the file, before it is removed or
        // renamed.
        M4aEncoder encoder(options);
        failed = encoder.open(partial);
        if (failed.empty()) failed = encoder.encode(samples);
        if (failed.empty()) failed = encoder.finish();
    }
    std::error_code ignored;
    if (!failed.empty()) {
        // A failed removal is ignored so that the first error is the one returned; if open failed
        // early there may be no file.
        std::filesystem::remove(partial, ignored);
        return failed;
    }
    std::error_code renamed;
    // Both names are in the same folder, so out/.partial-click.m4a takes the place of
    // out/click.m4a in one step, without a copy.
    std::filesystem::rename(partial, file, renamed);
    if (renamed) return renamed.message();
    return {};
}

}  // namespace sounds
