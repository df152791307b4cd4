// The back key reaches every registered key delegate in registration order; a key goes to
// those registered when it arrives.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/KeyDispatcher.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::KeyDispatcher;
using Journal = std::vector<std::string>;

// Writes "name:back" for each key; `onBack` lets a case act from inside the callback.
class KeyRecorder : public engine::Ref, public engine::KeyDelegate {
public:
    // The result is autoreleased: unless something such as a dispatcher retains it, it goes when
    // the pool is drained.
    static KeyRecorder* create(std::string name, Journal* journal) {
        return engine::makeAutoreleased<KeyRecorder>(std::move(name), journal);
    }
    bool init(std::string name, Journal* journal) {
        name_ = std::move(name);
        journal_ = journal;
        return true;
    }
    ~KeyRecorder() override {
        // Runs in the destructor's body, while the members still exist.
        if (onDestroy) onDestroy();
    }

    void keyBackClicked() override {
        // Written before onBack runs, so the key is on record whatever the callback does to the
        // registration.
        journal_->push_back(name_ + ":back");
        if (onBack) onBack();
    }
    const std::string& name() const { return name_; }

    std::function<void()> onBack;
    std::function<void()> onDestroy;

    KeyRecorder() = default;  // for create()

private:
    std::string name_;
    Journal* journal_ = nullptr;
};

class KeyDispatchTest : public enginetest::EngineTest {
public:  // the cases of a table reach in through a reference to the fixture
    // The map holds plain pointers and keeps nothing alive; the dispatcher's reference does that.
    KeyRecorder* add(const std::string& name) {
        KeyRecorder* recorder = KeyRecorder::create(name, &journal);
        dispatcher.addDelegate(recorder);
        recorders[name] = recorder;
        return recorder;
    }
    Journal back() {
        dispatcher.dispatchBack();
        // Empties the journal while returning it, so each call reports one key only.
        return std::exchange(journal, {});
    }

    Journal journal;
    std::map<std::string, KeyRecorder*> recorders;
    KeyDispatcher dispatcher;  // declared last: it releases its delegates first
};

TEST_F(KeyDispatchTest, BackReachesEachDelegateOnceInRegistrationOrder) {
    KeyRecorder* a = add("a");
    add("b");
    dispatcher.addDelegate(a);  // already registered: keeps its place, no second call
    add("c");
    dispatcher.removeDelegate(recorders["c"]);

    EXPECT_EQ(back(), (Journal{"a:back", "b:back"}));
}

TEST_F(KeyDispatchTest, ChangesDuringAKeyCountFromTheNextKey) {
    struct Case {
        const char* what;
        std::function<void(KeyDispatchTest&)> duringBackOfA;
        Journal first;
        Journal second;
    };
    // A delegate removed during a key still gets that key: "b" appears in the first list even when
    // "a" has just removed it.
    const std::vector<Case> cases = {
        {"an addition",
         [](KeyDispatchTest& f) { f.add("c"); },
         {"a:back", "b:back"},
         {"a:back", "b:back", "c:back"}},
        {"removing a later delegate",
         [](KeyDispatchTest& f) { f.dispatcher.removeDelegate(f.recorders["b"]); },
         {"a:back", "b:back"},
         {"a:back"}},
        {"removing itself",
         [](KeyDispatchTest& f) { f.dispatcher.removeDelegate(f.recorders["a"]); },
         {"a:back", "b:back"},
         {"b:back"}},
        {"removing everyone",
         [](KeyDispatchTest& f) { f.dispatcher.removeAllDelegates(); },
         {"a:back", "b:back"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture. Recorders from the last round must go, as their callbacks
        // refer to variables of a loop pass that has ended.
        dispatcher.removeAllDelegates();
        recorders.clear();
        KeyRecorder* a = add("a");
        add("b");
        bool acted = false;
        a->onBack = [&] {
            // Only the first key makes the change, so the second shows nothing but its effect.
            if (acted) return;
            acted = true;
            c.duringBackOfA(*this);
        };
        EXPECT_EQ(back(), c.first);
        EXPECT_EQ(back(), c.second);
    }
}

TEST_F(KeyDispatchTest, DelegatesAreRetainedWhileRegisteredAndSurviveRemovingThemselves) {
    KeyRecorder* screen = add("screen");
    add("other");
    // From here on, removing a delegate gives up the last lasting reference to it.
    engine::AutoreleasePool::instance().drain();  // the dispatcher holds the only references
    bool destroyed = false;
    // By this time the recorder is no longer registered, so the dispatcher has to accept a removal
    // that finds nothing, in the middle of a destruction.
    screen->onDestroy = [&, screen] {
        destroyed = true;
        dispatcher.removeDelegate(screen);  // what a layer's destructor does
    };
    screen->onBack = [&, screen] {
        dispatcher.removeDelegate(screen);
        // The removal has happened, but the object must last until its callback returns; it is
        // destroyed before back() does.
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(screen->name(), "screen");  // still readable under ASan
    };

    EXPECT_EQ(back(), (Journal{"screen:back", "other:back"}));
    EXPECT_TRUE(destroyed);
    // The recorder is gone, so its pointer serves only as an address to look up.
    EXPECT_FALSE(dispatcher.isRegistered(screen));
    EXPECT_EQ(back(), Journal{"other:back"});
}

TEST_F(KeyDispatchTest, TheDirectorDeliversAQueuedBackKeyAtTheNextFrame) {
    KeyRecorder* screen = KeyRecorder::create("screen", &journal);
    // This is the Director's own dispatcher, not the fixture's, so back() plays no part here.
    director().keyDispatcher().addDelegate(screen);
    director().queueBackKey();
    // Queuing alone delivers nothing; the key waits for the frame.
    EXPECT_EQ(journal, Journal{});
    frames(1);
    EXPECT_EQ(journal, Journal{"screen:back"});
}

}  // namespace
