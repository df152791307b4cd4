/*
 * Turns a line of text into samples by running a speech program as a child process. speak checks
 * the shift, runSpeaker sends the text down one pipe and collects a WAV from another, readWav
 * decodes it, resample changes rate and pitch in one pass, and trimSilence cuts the padding. A
 * failure ends the chain with a message in the result's error and no samples.
 */
#include "Voice.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

extern char** environ;

namespace sounds {
namespace {

constexpr const char* kSpeaker = "espeak-ng";

struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }
    // Resetting fd lets runSpeaker close an end early: the destructor then does nothing, instead
    // of closing a number the system may have handed out again.
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

struct Pipe {
    Descriptor read, write;
    bool open() {
        int ends[2];
        // O_CLOEXEC keeps the child from inheriting these ends; the copies that dup2 puts on 0 and
        // 1 don't carry the flag. Otherwise the child would hold the write end of its own input
        // and never see it finish.
        if (pipe2(ends, O_CLOEXEC) != 0) return false;
        read.fd = ends[0];
        write.fd = ends[1];
        return true;
    }
};

struct SpawnActions {
    posix_spawn_file_actions_t actions;
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

// Runs espeak-ng with the text on its standard input (never through a shell, so no text
// can become a command) and returns what it wrote.
std::string runSpeaker(std::vector<std::string> arguments, std::string_view text,
                       std::string& error) {
    Pipe input, output;
    if (!input.open() || !output.open()) {
        error = "cannot make a pipe";
        return {};
    }
    SpawnActions actions;
    posix_spawn_file_actions_adddup2(&actions.actions, input.read.fd, 0);
    posix_spawn_file_actions_adddup2(&actions.actions, output.write.fd, 1);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, kSpeaker, &actions.actions, nullptr, argv.data(), environ) != 0) {
        error = "cannot run espeak-ng (scripts/setup.sh installs it)";
        return {};
    }
    // The parent must give up its copy of the output's write end, or the read loop below would
    // never reach end of file.
    input.read.close();
    output.write.close();
    // The lines are far shorter than a pipe's buffer, so writing all first cannot block.
    const std::string line = std::string(text) + "\n";
    const bool written =
        write(input.write.fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // Closing the last write end is what tells the child that its input is complete.
    input.write.close();
    std::string wav;
    char buffer[65536];
    // Drain the output before waitpid: a WAV larger than the pipe's buffer would leave the child
    // blocked in its write while the parent waited for it to exit.
    for (ssize_t got; (got = read(output.read.fd, buffer, sizeof buffer)) > 0;)
        wav.append(buffer, got);
    int status = 0;
    waitpid(child, &status, 0);
    if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "espeak-ng failed";
        return {};
    }
    return wav;
}

// Reads an unsigned little-endian number, highest byte first: bytes 44 AC in hex become 0xAC44, or
// 44100. The caller must make sure that at + size stays within the string.
std::uint32_t little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// 16-bit mono PCM from espeak-ng's WAV. It streams, so the sizes in its header are
// placeholders: the data runs to the end of the output.
bool readWav(const std::string& wav, std::vector<float>& samples, int& rate) {
    if (wav.size() < 44 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0)
        return false;
    std::size_t at = 12;
    bool formatSeen = false;
    while (at + 8 <= wav.size()) {
        const std::uint32_t size = little(wav, at + 4, 4);
        if (wav.compare(at, 4, "fmt ") == 0 && at + 24 <= wav.size()) {
            if (little(wav, at + 8, 2) != 1 || little(wav, at + 10, 2) != 1 ||
                little(wav, at + 22, 2) != 16)
                return false;
            rate = static_cast<int>(little(wav, at + 12, 4));
            formatSeen = true;
        } else if (wav.compare(at, 4, "data") == 0) {
            if (!formatSeen || rate <= 0) return false;
            for (std::size_t i = at + 8; i + 1 < wav.size(); i += 2) {
                samples.push_back(static_cast<std::int16_t>(little(wav, i, 2)) / 32768.0f);
            }
            return true;
        }
        // Chunks are padded to an even length, so one of size 5 takes 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return false;
}

// Linear interpolation to the pack's rate, read `shift` times faster.
Samples resample(const std::vector<float>& input, int rate, double shift) {
    // Input samples to advance per output sample: a rate of 22050 with shift 1.2 gives 0.6. The
    // loop stops while index + 1 is still inside the input, so a single sample yields nothing.
    const double step = rate * shift / kSampleRate;
    Samples output;
    for (double position = 0; position + 1 < static_cast<double>(input.size()); position += step) {
        const auto index = static_cast<std::size_t>(position);
        const double fraction = position - static_cast<double>(index);
        output.push_back(
            static_cast<float>(input[index] * (1 - fraction) + input[index + 1] * fraction));
    }
    return output;
}

// espeak-ng pads its speech with silence; a reply must follow the touch at once.
void trimSilence(Samples& samples) {
    constexpr float kQuiet = 1e-3f;
    constexpr std::size_t kMargin = kSampleRate / 50;
    const auto loud = [](float sample) { return std::abs(sample) > kQuiet; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) return;
    // base() of the reverse iterator points one past the last loud sample, ready to serve as an
    // exclusive end.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    // The margin is 882 samples, 20 ms. Taking the smaller of it and the leading length keeps the
    // unsigned subtraction from wrapping when speech starts sooner than that.
    const std::size_t begin =
        static_cast<std::size_t>(first - samples.begin()) -
        std::min<std::size_t>(kMargin, static_cast<std::size_t>(first - samples.begin()));
    const std::size_t end =
        std::min(samples.size(), static_cast<std::size_t>(last - samples.begin()) + kMargin);
    samples = Samples(samples.begin() + static_cast<std::ptrdiff_t>(begin),
                      samples.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

Spoken speak(std::string_view text, const VoiceSettings& settings) {
    Spoken spoken;
    if (settings.shift < 0.5 || settings.shift > 2.0) {
        spoken.error = "the shift must be within 0.5..2";
        return spoken;
    }
    // Resampling shortens the speech by the shift, so a slower pace is requested: 150 words per
    // minute at shift 1.25 asks for 120, heard as 150 again.
    const long speed = std::lround(settings.wordsPerMinute / settings.shift);
    std::string wav =
        runSpeaker({kSpeaker, "--stdout", "-v", settings.language + "+" + settings.variant, "-p",
                    std::to_string(settings.pitch), "-s", std::to_string(speed)},
                   text, spoken.error);
    if (!spoken.error.empty()) return spoken;
    std::vector<float> raw;
    int rate = 0;
    if (!readWav(wav, raw, rate) || raw.empty()) {
        spoken.error = "espeak-ng gave no sound";
        return spoken;
    }
    spoken.samples = resample(raw, rate, settings.shift);
    trimSilence(spoken.samples);
    return spoken;
}

}  // namespace sounds
