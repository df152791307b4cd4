#pragma once
// Reads a whole asset file for the text readers, refusing files above a size cap before
// anything is allocated for them.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FileBytes {
    std::string bytes;
    std::string error;  // empty when the bytes were read
};

FileBytes readFileBytes(const std::filesystem::path& path, std::size_t maxBytes);
// The same for an asset found by name; "not found" when no asset directory has it.
FileBytes readAssetBytes(std::string_view assetName, std::size_t maxBytes);

// What a reader's file and asset entry points share: the bytes read, then parsed; a failed
// read is refused with the reader's own log line and gives nothing.
template <class Parse, class Refuse>
auto parseFileBytes(const FileBytes& file, std::string_view name, Parse parse, Refuse refuse)
    -> decltype(parse(file.bytes, name)) {
    if (!file.error.empty()) {
        refuse(name, file.error);
        return std::nullopt;
    }
    return parse(file.bytes, name);
}

}  // namespace engine
