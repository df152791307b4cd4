/*
 * Keeps functions under names and calls them with one text argument. The mutex guards the list,
 * not the calls.
 */
#include "engine/platform/NativeEntryPoints.h"

#include "engine/base/Trace.h"

namespace engine {

NativeEntryPoints& NativeEntryPoints::instance() {
    static NativeEntryPoints entryPoints;
    return entryPoints;
}

void NativeEntryPoints::add(std::string name, EntryPoint entryPoint) {
    std::lock_guard lock(mutex_);
    // Replacing in place keeps names unique and their order unchanged.
    for (auto& [existing, function] : entries_) {
        if (existing == name) {
            function = std::move(entryPoint);
            return;
        }
    }
    entries_.emplace_back(std::move(name), std::move(entryPoint));
}

bool NativeEntryPoints::call(const std::string& name, const std::string& argument) {
    // Copied out so that it runs unlocked: an entry point may call add() or call() without
    // deadlock.
    EntryPoint entryPoint;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [existing, function] : entries_) {
            if (existing == name) entryPoint = function;
        }
    }
    // Covers an unknown name and an empty function; neither is traced.
    if (!entryPoint) return false;
    trace("native", argument.empty() ? name : name + " " + argument);
    entryPoint(argument);
    return true;
}

std::vector<std::string> NativeEntryPoints::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const auto& entry : entries_)
        result.push_back(entry.first);
    return result;
}

}  // namespace engine
