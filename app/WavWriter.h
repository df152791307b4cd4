#pragma once
// Writes the mixer's output as a RIFF/WAVE file: 16-bit PCM, stereo, at the mixer's rate.
// The header goes out first with empty sizes and finish() fixes them up, so the samples
// stream straight to disk however long the run. The first failure logs one line
// ("RUNNER: cannot write "FILE": why") and ends the writing; finish() then reports it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();  // finishes the file if finish() was not called

    [[nodiscard]] bool open(const std::string& path);      // creates or truncates; false: logged
    void write(const float* samples, std::size_t frames);  // interleaved stereo, -1 to 1
    [[nodiscard]] bool finish();  // fixes the sizes, closes; false if anything failed

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    void fail(const std::string& why);
    bool writeHeader();

    std::string path_;
    std::unique_ptr<std::FILE, Closer> file_;
    std::vector<unsigned char> buffer_;  // one block, converted
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
};
