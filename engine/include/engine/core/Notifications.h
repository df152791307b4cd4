#pragma once
// Named engine notifications ("event_come_to_foreground"): observers registered under a
// name are called, in registration order, when that name is posted. Engine thread only.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Notifications {
public:
    static Notifications& instance();

    void observe(const void* owner, std::string name, std::function<void()> callback);
    void forget(const void* owner);  // every observer registered by owner
    void post(const std::string& name);

private:
    struct Observer {
        const void* owner;
        std::string name;
        std::function<void()> callback;
    };
    std::vector<Observer> observers_;
};

}  // namespace engine
