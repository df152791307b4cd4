#include "FileBytes.h"

#include <fstream>
#include <system_error>

namespace engine {

FileBytes readFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return {{}, error.message()};
    if (size > maxBytes) return {{}, "larger than " + std::to_string(maxBytes) + " bytes"};
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return {{}, "read error"};
    }
    return {std::move(bytes), {}};
}

}  // namespace engine
