// make_sounds --table assets/sounds/sounds.tsv --out DIR: makes the generated pack's sounds.
#include <chrono>
#include <cstdio>
#include <string_view>

#include "SoundMaker.h"

extern "C" {
#include <libavutil/log.h>
}

// Takes its arguments as option and value pairs; a repeated option keeps its last value. The exit
// status is 2 when either path is missing, 1 when makeSounds reported errors and 0 otherwise.
int main(int argc, char** argv) {
    std::filesystem::path table, output;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--table")
            table = argv[i + 1];
        else if (option == "--out")
            output = argv[i + 1];
    }
    if (table.empty() || output.empty()) {
        std::fprintf(stderr, "usage: make_sounds --table FILE --out DIR\n");
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);  // the encoder's statistics are not news
    const auto start = std::chrono::steady_clock::now();
    const sounds::MakeReport report = sounds::makeSounds(table, output);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // Errors go to standard error and the summary to standard output, and the summary is printed
    // even after errors.
    for (const std::string& error : report.errors)
        std::fprintf(stderr, "sounds: %s\n", error.c_str());
    std::printf("sounds: %d made, %d unchanged, %.1f s\n", report.made, report.unchanged,
                took.count());
    return report.errors.empty() ? 0 : 1;
}
