#pragma once
// Decoded sounds by bare file name, so a button click is decoded once and not on every
// press. A file that is missing or cannot be decoded is logged once and remembered as
// such until it is dropped, so a sound the pack lacks does not fill the log. Engine thread
// only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/PcmData.h"

namespace engine {

class SoundCache {
public:
    // The file's sound, decoded now or earlier; null when it is missing or broken.
    std::shared_ptr<const PcmData> load(std::string_view name);
    void drop(std::string_view name);            // forget it (voices playing it keep theirs)
    void clear();                                // forget everything
    bool contains(std::string_view name) const;  // decoded and kept

private:
    std::map<std::string, std::shared_ptr<const PcmData>, std::less<>> entries_;  // null: failed
};

}  // namespace engine
