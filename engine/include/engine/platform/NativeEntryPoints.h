#pragma once
// The entry points the Java host calls into the game, registered by name with one string
// argument, so the headless runner can call them the way the host would. Every call is
// traced as "native NAME ARG". Calls may come from any thread; the entry points themselves
// decide what they touch (they post to the director or write atomics).

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class NativeEntryPoints {
public:
    using EntryPoint = std::function<void(const std::string& argument)>;

    static NativeEntryPoints& instance();

    void add(std::string name, EntryPoint entryPoint);  // replaces one of the same name
    // Traces the call and runs the entry point; false when no entry point has that name.
    [[nodiscard]] bool call(const std::string& name, const std::string& argument);
    std::vector<std::string> names() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, EntryPoint>> entries_;
};

}  // namespace engine
