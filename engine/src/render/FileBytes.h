#pragma once
// Reads a whole asset file for the text readers, refusing files above a size cap before
// anything is allocated for them.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct FileBytes {
    std::string bytes;
    std::string error;  // empty when the bytes were read
};

FileBytes readFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
