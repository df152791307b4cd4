#pragma once
// One file in a folder of this process's own, rewritten with every input, for readers that
// take a path. The folder goes when the process ends; it lives under $TMPDIR, so a campaign
// can give each run a folder it clears afterwards even when a crash skipped the clean-up.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScratchFile {
public:
    explicit ScratchFile(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zuv-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        directory_ = pattern;
        path_ = directory_ / name;
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& directory() const { return directory_; }
    const std::filesystem::path& path() const { return path_; }

    void write(const uint8_t* data, std::size_t size) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) std::abort();  // a full disk would otherwise read as a stream of empty files
    }

private:
    std::filesystem::path directory_;
    std::filesystem::path path_;
};
