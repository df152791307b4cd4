#pragma once
// Asset lookup by bare file name: first in the user's asset directory (--assets, the app's
// real art when someone has it), then in the generated pack (drawings and sounds the build
// makes from the text sources under assets/), then in the stand-in pack shipped with the
// source (assets/). Names are relative: an absolute name or one that climbs out with ".."
// is never looked up.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class Assets {
public:
    static Assets& instance();

    void setUserDirectory(std::filesystem::path directory);       // empty: none
    void setGeneratedDirectory(std::filesystem::path directory);  // empty: none
    void setPackDirectory(std::filesystem::path directory);
    const std::filesystem::path& userDirectory() const { return user_; }
    const std::filesystem::path& generatedDirectory() const { return generated_; }
    const std::filesystem::path& packDirectory() const { return pack_; }

    // The file's path, or nothing when neither directory has it.
    [[nodiscard]] std::optional<std::filesystem::path> find(std::string_view name) const;
    static bool isSafeName(std::string_view name);

private:
    Assets();
    std::filesystem::path user_;
    std::filesystem::path generated_;
    std::filesystem::path pack_;
};

}  // namespace engine
