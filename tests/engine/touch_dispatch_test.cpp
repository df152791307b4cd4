// Touch dispatch as the game's widgets rely on it: the long-press recognizer (targeted,
// -256, not swallowing), menus (targeted, -128, swallowing), the page scroller (targeted,
// 0, not swallowing, claims everything) and gesture layers (standard, 0).

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Event;
using engine::Point;
using engine::Ref;
using engine::RefPtr;
using engine::Touch;
using engine::TouchDispatcher;
using engine::TouchPhase;
using engine::TouchSet;
using Journal = std::vector<std::string>;

// Implements both kinds of delegate and writes every callback to a journal as
// "name:event:ids"; `onEvent` lets a case act from inside a callback.
class Recorder : public Ref,
                 public engine::TargetedTouchDelegate,
                 public engine::StandardTouchDelegate {
public:
    // The result is autoreleased: it lives on after a drain only if a dispatcher or someone else
    // has taken a reference. The journal is borrowed and must outlive the recorder.
    static Recorder* create(std::string name, Journal* journal) {
        return engine::makeAutoreleased<Recorder>(std::move(name), journal);
    }
    bool init(std::string name, Journal* journal) {
        name_ = std::move(name);
        journal_ = journal;
        return true;
    }
    ~Recorder() override {
        // Runs before the members are destroyed, so the hook can still use the recorder and call
        // back into the dispatcher.
        if (onDestroy) onDestroy();
    }

    // The answer touchBegan gives the dispatcher; standard callbacks do not consult it.
    std::function<bool(const Touch&)> claim = [](const Touch&) { return true; };
    // Called for both kinds of callback. For a set it gets the first touch only; onSet gets the
    // whole set.
    std::function<void(const std::string& event, Touch* touch)> onEvent;
    std::function<void()> onDestroy;
    std::function<void(const std::string& event, const TouchSet& touches)> onSet;
    const std::string& name() const { return name_; }

    bool touchBegan(Touch* touch, Event*) override {
        // Written down before the claim is decided, so a declined touch still shows as "began",
        // and a hook acts before the dispatcher has its answer.
        note("began", touch);
        return claim(*touch);
    }
    void touchMoved(Touch* touch, Event*) override { note("moved", touch); }
    void touchEnded(Touch* touch, Event*) override { note("ended", touch); }
    void touchCancelled(Touch* touch, Event*) override { note("cancelled", touch); }
    void touchesBegan(const TouchSet& touches, Event*) override { note("began", touches); }
    void touchesMoved(const TouchSet& touches, Event*) override { note("moved", touches); }
    void touchesEnded(const TouchSet& touches, Event*) override { note("ended", touches); }
    void touchesCancelled(const TouchSet& touches, Event*) override { note("cancelled", touches); }

    Recorder() = default;  // for create()

private:
    void note(const std::string& event, Touch* touch) {
        journal_->push_back(name_ + ":" + event + ":" + std::to_string(touch->id()));
        // The journal entry comes first, so whatever the hook sets off appears after it. The hook
        // is a member of this recorder, so the recorder must stay alive until the call returns,
        // even if the hook removes it from the dispatcher.
        if (onEvent) onEvent(event, touch);
    }
    void note(const std::string& event, const TouchSet& touches) {
        std::string ids;
        // The ids are joined in the set's own order, so touches 1 and 2 moving together give
        // "xt:moved:1,2".
        for (const auto& touch : touches)
            ids += (ids.empty() ? "" : ",") + std::to_string(touch->id());
        journal_->push_back(name_ + ":" + event + ":" + ids);
        if (onEvent) onEvent(event, touches.first());
        if (onSet) onSet(event, touches);
    }

    std::string name_;
    Journal* journal_ = nullptr;
};

enum class Kind { Targeted, Standard };

// One row of a test table. The defaults describe a delegate that claims and does not swallow;
// {Targeted, "menu", -128, true, false} is one that would swallow but declines. The last two
// fields matter only for targeted delegates.
struct Registration {
    Kind kind;
    const char* name;
    int priority;
    bool swallows = false;
    bool claims = true;
};

// Tests register recorders, send phases straight into this fixture's own dispatcher and compare
// the journal with the expected callbacks. Dispatch is synchronous, so the journal is complete
// when send() returns. Tests that go through director() use the director's dispatcher instead,
// where touches wait in a queue until a frame runs.
class TouchDispatchTest : public enginetest::EngineTest {
public:  // the cases of a table reach in through a reference to the fixture
    Recorder* add(const Registration& r) {
        Recorder* recorder = Recorder::create(r.name, &journal);
        // Copied out because the lambda outlives the registration, which may be a temporary.
        const bool claims = r.claims;
        recorder->claim = [claims](const Touch&) { return claims; };
        if (r.kind == Kind::Targeted) {
            dispatcher.addTargetedDelegate(recorder, r.priority, r.swallows);
        } else {
            dispatcher.addStandardDelegate(recorder, r.priority);
        }
        // Keyed by name, so names must differ within a case or the earlier pointer is lost from
        // the map.
        recorders[r.name] = recorder;
        return recorder;
    }
    void addAll(const std::vector<Registration>& registrations) {
        for (const Registration& r : registrations)
            add(r);
    }

    Touch* touch(int id) {
        // The fixture holds a reference, so the touch survives a pool drain. Each call makes a new
        // Touch even for an id used before, so a later case of a table does not meet an earlier
        // case's object.
        touches.emplace_back(Touch::create(id, {10.0f * id, 20}));
        return touches.back().get();
    }
    static TouchSet setOf(std::initializer_list<Touch*> list) {
        TouchSet set;
        for (Touch* t : list)
            set.add(t);
        return set;
    }
    void send(TouchPhase phase, std::initializer_list<Touch*> list) {
        dispatcher.dispatch(phase, setOf(list), &event);
    }
    void tap(Touch* t) {
        send(TouchPhase::Began, {t});
        send(TouchPhase::Moved, {t});
        send(TouchPhase::Ended, {t});
    }
    // Empties the journal as it returns it, so the next check sees only what came after.
    Journal take() { return std::exchange(journal, {}); }
    // A fresh dispatcher and journal for the next case of a table.
    void startCase() {
        // The dispatcher goes first because releasing delegates can run their hooks. The map's
        // pointers may dangle from then on, so it is cleared without looking at them.
        dispatcher.reset();
        recorders.clear();
        journal.clear();
    }

    Journal journal;
    Event event;
    // Kept until the fixture goes, not cleared between cases.
    std::vector<RefPtr<Touch>> touches;
    // Plain pointers that own nothing. An entry stays after its recorder is removed from the
    // dispatcher or destroyed.
    std::map<std::string, Recorder*> recorders;
    TouchDispatcher dispatcher;  // declared last: it releases its delegates first
};

TEST_F(TouchDispatchTest, TouchKeepsViewLocationsAndConvertsToEngineCoordinates) {
    Touch* t = Touch::create(7, {10, 30});
    // Each move shifts the current location into the previous one, so after the second move the
    // previous is (15, 40) while the start stays at (10, 30).
    t->moveTo({15, 40});
    t->moveTo({18, 45});

    EXPECT_EQ(t->id(), 7);
    EXPECT_EQ(t->locationInView(), Point(18, 45));
    EXPECT_EQ(t->previousLocationInView(), Point(15, 40));
    EXPECT_EQ(t->startLocationInView(), Point(10, 30));
    // The y axis is flipped: 480 - 45 = 435, and likewise 440 for the previous location and 450
    // for the start.
    EXPECT_EQ(t->location(), Point(18, 435));  // the window is 480 points high
    EXPECT_EQ(t->previousLocation(), Point(15, 440));
    EXPECT_EQ(t->startLocation(), Point(10, 450));
}

// These recorders claim without swallowing, so everyone hears the touch and the journal shows the
// bare order. In the last case c leads with -1, then b comes before a as the newer of two equals;
// the standard ones follow by the same rule as s2, s3, s1.
TEST_F(TouchDispatchTest, OffersTargetedFirstThenStandardEachByPriorityThenNewestFirst) {
    struct Case {
        const char* what;
        std::vector<Registration> registrations;
        Journal began;
    };
    const std::vector<Case> cases = {
        {"targeted before standard, whatever the priorities",
         {{Kind::Standard, "xt", -500}, {Kind::Targeted, "page", 100}},
         {"page:began:1", "xt:began:1"}},
        {"lower priority value first",
         {{Kind::Targeted, "page", 0},
          {Kind::Targeted, "menu", -128},
          {Kind::Targeted, "press", -256}},
         {"press:began:1", "menu:began:1", "page:began:1"}},
        {"equal priorities newest registration first",
         {{Kind::Targeted, "a", 0},
          {Kind::Targeted, "b", 0},
          {Kind::Targeted, "c", -1},
          {Kind::Standard, "s1", 0},
          {Kind::Standard, "s2", -1},
          {Kind::Standard, "s3", 0}},
         {"c:began:1", "b:began:1", "a:began:1", "s2:began:1", "s3:began:1", "s1:began:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startCase();
        addAll(c.registrations);
        send(TouchPhase::Began, {touch(1)});
        EXPECT_EQ(take(), c.began);
    }
}

// A targeted delegate hears the rest of a touch only if it claimed it at began, while a standard
// one needs no claim. Swallowing takes effect only together with a claim, and it hides the touch
// from those later in the order: press at -256 still hears what menu at -128 swallows.
TEST_F(TouchDispatchTest, ClaimingAndSwallowingDecideWhoHearsTheRestOfATouch) {
    struct Case {
        const char* what;
        std::vector<Registration> registrations;
        Journal events;  // of one touch going down, moving and lifting
    };
    const std::vector<Case> cases = {
        {"an unclaimed touch reaches a targeted delegate only as began",
         {{Kind::Targeted, "a", 0, false, false}, {Kind::Standard, "xt", 0}},
         {"a:began:1", "xt:began:1", "xt:moved:1", "xt:ended:1"}},
        {"a claimed touch that is not swallowed still reaches everyone after",
         {{Kind::Targeted, "press", -256}, {Kind::Targeted, "page", 0}, {Kind::Standard, "xt", 0}},
         {"press:began:1", "page:began:1", "xt:began:1", "press:moved:1", "page:moved:1",
          "xt:moved:1", "press:ended:1", "page:ended:1", "xt:ended:1"}},
        {"a swallowed touch reaches no later targeted or standard delegate",
         {{Kind::Targeted, "press", -256},
          {Kind::Targeted, "menu", -128, true},
          {Kind::Targeted, "page", 0},
          {Kind::Standard, "xt", 0}},
         {"press:began:1", "menu:began:1", "press:moved:1", "menu:moved:1", "press:ended:1",
          "menu:ended:1"}},
        {"a swallowing delegate that declines hides nothing",
         {{Kind::Targeted, "menu", -128, true, false},
          {Kind::Targeted, "page", 0},
          {Kind::Standard, "xt", 0}},
         {"menu:began:1", "page:began:1", "xt:began:1", "page:moved:1", "xt:moved:1",
          "page:ended:1", "xt:ended:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startCase();
        addAll(c.registrations);
        tap(touch(1));
        EXPECT_EQ(take(), c.events);
    }
}

TEST_F(TouchDispatchTest, SetsOfTouchesAreSplitPerTouchAmongClaimers) {
    Recorder* menu = add({Kind::Targeted, "menu", -128, true});
    // Touch 1 is claimed and swallowed, touch 2 is declined, so one set has to be split between
    // menu and the others.
    menu->claim = [](const Touch& t) { return t.id() == 1; };
    addAll({{Kind::Targeted, "page", 0}, {Kind::Standard, "xt", 0}});
    Touch* one = touch(1);
    Touch* two = touch(2);

    send(TouchPhase::Began, {one, two});
    // Menu is offered both touches, but page and xt see only the one it declined.
    EXPECT_EQ(take(), (Journal{"menu:began:1", "menu:began:2", "page:began:2", "xt:began:2"}));
    send(TouchPhase::Moved, {one, two});
    EXPECT_EQ(take(), (Journal{"menu:moved:1", "page:moved:2", "xt:moved:2"}));
    send(TouchPhase::Ended, {two});
    EXPECT_EQ(take(), (Journal{"page:ended:2", "xt:ended:2"}));
    send(TouchPhase::Ended, {one});  // all of it swallowed: no empty set for the standard one
    EXPECT_EQ(take(), (Journal{"menu:ended:1"}));
    send(TouchPhase::Moved, {one, two});  // both are over: nobody claims them any more
    // The claim on touch 1 ended with its lift, so menu no longer hides it and the standard
    // delegate gets both ids in one set.
    EXPECT_EQ(take(), (Journal{"xt:moved:1,2"}));
}

// A Cancelled phase sent by the platform drops the claim but does not silence the touch: the stray
// move afterwards reaches xt. That differs from cancelTouches(), after which later phases are not
// delivered. Page hears nothing because menu swallowed the touch at began and page never claimed
// it.
TEST_F(TouchDispatchTest, PlatformCancellationEndsClaimsLikeALift) {
    addAll({{Kind::Targeted, "menu", -128, true},
            {Kind::Standard, "xt", 0},
            {Kind::Targeted, "page", 0}});
    Touch* t = touch(1);
    send(TouchPhase::Began, {t});
    send(TouchPhase::Cancelled, {t});
    send(TouchPhase::Moved, {t});
    EXPECT_EQ(take(), (Journal{"menu:began:1", "menu:cancelled:1", "xt:moved:1"}));
}

TEST_F(TouchDispatchTest, CancellationFromAHandlerRunsAfterTheDispatchAndKillsTheTouch) {
    Recorder* press = add({Kind::Targeted, "press", -256});
    addAll({{Kind::Targeted, "menu", -128, true, false},
            {Kind::Targeted, "page", 0},
            {Kind::Standard, "xt", 0}});
    // The hook fires for the cancel callback too, so it checks for "moved" to ask for the
    // cancellation just once.
    press->onEvent = [&](const std::string& e, Touch* t) {
        if (e == "moved") dispatcher.cancelTouches(TouchSet(t), &event);
    };
    Touch* t = touch(1);
    send(TouchPhase::Began, {t});
    take();

    send(TouchPhase::Moved, {t});
    // The walk for the move finishes before the first cancel callback. Menu is in neither part
    // because it declined the touch.
    EXPECT_EQ(take(), (Journal{"press:moved:1", "page:moved:1", "xt:moved:1", "press:cancelled:1",
                               "page:cancelled:1", "xt:cancelled:1"}));
    EXPECT_TRUE(dispatcher.isCancelled(t));

    // While the touch is marked as cancelled its phases are dropped, even for standard delegates.
    // The lift is dropped too, but it clears the mark.
    send(TouchPhase::Moved, {t});
    send(TouchPhase::Ended, {t});
    EXPECT_EQ(take(), Journal{});
    EXPECT_FALSE(dispatcher.isCancelled(t));

    send(TouchPhase::Began, {touch(2)});  // the next finger is heard as usual
    EXPECT_EQ(take(), (Journal{"press:began:2", "menu:began:2", "page:began:2", "xt:began:2"}));
}

// Outside a dispatch cancelTouches() delivers before it returns; inside one it waits for the walk
// to end. Either way the touch stays marked afterwards, since it has not been lifted yet.
TEST_F(TouchDispatchTest, CancellationAsItHappensFromTimersAndDuringBegan) {
    struct Case {
        const char* what;
        bool cancelInBegan;  // otherwise from outside any dispatch, as a timer does
        Journal events;
    };
    const std::vector<Case> cases = {
        {"from a timer: at once, to holders and to every standard delegate",
         false,
         {"menu:cancelled:1", "page:cancelled:1", "xt:cancelled:1"}},
        {"during began: the rest of the walk first, then the cancellation",
         true,
         {"menu:began:1", "nobody:began:1", "page:began:1", "xt:began:1", "menu:cancelled:1",
          "page:cancelled:1", "xt:cancelled:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startCase();
        Recorder* menu = add({Kind::Targeted, "menu", -128});
        addAll({{Kind::Targeted, "nobody", -1, false, false},
                {Kind::Targeted, "page", 0},
                {Kind::Standard, "xt", 0}});
        Touch* t = touch(1);
        if (c.cancelInBegan) {
            // This acts before menu has returned its claim, yet menu still gets the cancellation
            // because the claim counts by the time it is delivered. The hook runs again on
            // "cancelled", and that second request adds nothing.
            menu->onEvent = [&](const std::string&, Touch* held) {
                dispatcher.cancelTouches(TouchSet(held), &event);
            };
            send(TouchPhase::Began, {t});
        } else {
            send(TouchPhase::Began, {t});
            take();
            dispatcher.cancelTouches(TouchSet(t), &event);
        }
        // The delegate called nobody declined the touch, so it hears no cancellation in either
        // case.
        EXPECT_EQ(take(), c.events);
        EXPECT_TRUE(dispatcher.isCancelled(t));
    }
}

TEST_F(TouchDispatchTest, CancellationReachesEachHolderOnceAndOnlyLiveTouches) {
    Recorder* page = add({Kind::Targeted, "page", 0});
    add({Kind::Standard, "xt", 0});
    // A handler that cancels again from its cancel callback must not start a loop.
    page->onEvent = [&](const std::string& e, Touch* t) {
        if (e != "cancelled") return;
        // The mark is already set when the callback runs, which is what lets the repeated request
        // below be ignored.
        EXPECT_TRUE(dispatcher.isCancelled(t));
        dispatcher.cancelTouches(TouchSet(t), &event);
    };
    Touch* live = touch(1);
    Touch* ended = touch(2);
    Touch* unknown = touch(3);
    send(TouchPhase::Began, {live, ended});
    send(TouchPhase::Ended, {ended});
    take();

    // Of the three, only touch 1 is down: touch 2 has been lifted and touch 3 never began. The set
    // given to xt is cut down to match, so it reads "1" and not "1,2,3".
    dispatcher.cancelTouches(setOf({live, ended, unknown}), &event);
    dispatcher.cancelTouches(setOf({live}), &event);
    EXPECT_EQ(take(), (Journal{"page:cancelled:1", "xt:cancelled:1"}));
    // A touch that was not live is not marked either; a mark on it would have no lift to clear it.
    EXPECT_FALSE(dispatcher.isCancelled(ended));
    EXPECT_FALSE(dispatcher.isCancelled(unknown));
}

// Removal works at once, even for delegates the walk has not reached yet, while an addition joins
// from the next dispatch. A targeted delegate added during touch 1's began also misses its later
// move, because it never claimed that touch; touch 2 is the first it hears.
TEST_F(TouchDispatchTest, ChangesDuringADispatchTakeEffectAfterIt) {
    struct Case {
        const char* what;
        std::function<void(TouchDispatchTest&)> duringBeganOfA;
        Journal first;   // touch 1 down, then moving
        Journal second;  // touch 2 down
    };
    const std::vector<Case> cases = {
        {"a delegate removed meanwhile gets nothing more, even later in the walk",
         [](TouchDispatchTest& f) {
             f.dispatcher.removeDelegate(f.recorders["b"]);
             f.dispatcher.removeDelegate(f.recorders["xt"]);
             EXPECT_FALSE(f.dispatcher.isRegistered(f.recorders["b"]));
         },
         {"a:began:1", "a:moved:1"},
         {"a:began:2"}},
        {"a delegate added meanwhile waits for the next dispatch",
         [](TouchDispatchTest& f) {
             f.add({Kind::Targeted, "new", -10});
             // Already reported as registered, although the current walk will not call it.
             EXPECT_TRUE(f.dispatcher.isRegistered(f.recorders["new"]));
         },
         {"a:began:1", "b:began:1", "xt:began:1", "a:moved:1", "b:moved:1", "xt:moved:1"},
         {"new:began:2", "a:began:2", "b:began:2", "xt:began:2"}},
        {"removing everyone stops the walk at once",
         [](TouchDispatchTest& f) { f.dispatcher.removeAllDelegates(); },
         {"a:began:1"},
         {}},
        {"removed then added again in the same walk stays registered, at its new place",
         [](TouchDispatchTest& f) {
             // The autorelease pool still holds this recorder, so it survives the gap between
             // removal and the new registration.
             Recorder* b = f.recorders["b"];
             f.dispatcher.removeDelegate(b);
             f.dispatcher.addTargetedDelegate(b, -10, false);
         },
         {"a:began:1", "xt:began:1", "a:moved:1", "xt:moved:1"},
         {"b:began:2", "a:began:2", "xt:began:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startCase();
        Recorder* a = add({Kind::Targeted, "a", -1});
        addAll({{Kind::Targeted, "b", 0}, {Kind::Standard, "xt", 0}});
        bool acted = false;
        a->onEvent = [&](const std::string& e, Touch*) {
            // Acts once per case; otherwise touch 2's began would make the same change a second
            // time.
            if (e != "began" || acted) return;
            acted = true;
            c.duringBeganOfA(*this);
        };
        Touch* one = touch(1);
        send(TouchPhase::Began, {one});
        send(TouchPhase::Moved, {one});
        EXPECT_EQ(take(), c.first);
        // The second touch shows the lasting result: new and the moved b, both at -10, now come
        // before a at -1.
        send(TouchPhase::Began, {touch(2)});
        EXPECT_EQ(take(), c.second);
    }
}

TEST_F(TouchDispatchTest, ADelegateRemovedOnTheFirstTouchOfASetHearsNothingOfTheRest) {
    Recorder* a = add({Kind::Targeted, "a", 0});
    // Touch 2 is in the same set and not yet offered, so the registration has to be looked at
    // again for each touch, not once per set.
    a->onEvent = [&](const std::string&, Touch*) { dispatcher.removeDelegate(a); };
    send(TouchPhase::Began, {touch(1), touch(2)});
    EXPECT_EQ(take(), Journal{"a:began:1"});
}

// Both claimed the touch, with b ahead at -5. Registering a again at -10 keeps its claim and puts
// it first, and its new swallowing flag applies to the touch already under way, so b hears no more
// of it despite its claim.
TEST_F(TouchDispatchTest, RegisteringAgainMovesTheEntryAndKeepsItsTouches) {
    addAll({{Kind::Targeted, "b", -5}, {Kind::Targeted, "a", 0}});
    Touch* t = touch(1);
    send(TouchPhase::Began, {t});
    take();

    dispatcher.addTargetedDelegate(recorders["a"], -10, true);
    send(TouchPhase::Moved, {t});
    send(TouchPhase::Ended, {t});
    EXPECT_EQ(take(), (Journal{"a:moved:1", "a:ended:1"}));
}

TEST_F(TouchDispatchTest, DelegatesThatDieFromTheirOwnCallbacksAreKeptAliveUntilTheWalkEnds) {
    // Each way a delegate can drop its own registration while the dispatcher holds the last
    // reference; its destructor calls back into the dispatcher as a layer's does.
    struct Case {
        const char* what;
        const char* dropOn;  // the callback in which it removes itself
        std::function<void(TouchDispatchTest&, Touch*)> trigger;
    };
    const std::vector<Case> cases = {
        {"removing itself while a touch begins", "began",
         [](TouchDispatchTest& f, Touch* t) { f.send(TouchPhase::Began, {t}); }},
        {"removing everyone while a touch moves", "moved",
         [](TouchDispatchTest& f, Touch* t) {
             f.send(TouchPhase::Began, {t});
             f.send(TouchPhase::Moved, {t});
         }},
        {"removing itself while a timer cancels its touch", "cancelled",
         [](TouchDispatchTest& f, Touch* t) {
             f.send(TouchPhase::Began, {t});
             f.dispatcher.cancelTouches(TouchSet(t), &f.event);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startCase();
        Recorder* doomed = add({Kind::Targeted, "doomed", 0});
        add({Kind::Standard, "xt", 0});
        // Without this drain the pool's reference would keep the recorder alive, and the test
        // would not exercise its destruction.
        engine::AutoreleasePool::instance().drain();  // the dispatcher holds the only reference
        bool destroyed = false;
        bool removeAll = std::string(c.dropOn) == "moved";
        // The recorder is being destroyed when this runs, so its entry is already gone, and
        // removing it again has to be harmless. The pointer is captured by value to be usable in
        // every hook.
        doomed->onDestroy = [&, doomed] {
            destroyed = true;
            dispatcher.removeDelegate(doomed);
            EXPECT_FALSE(dispatcher.isRegistered(doomed));
        };
        doomed->onEvent = [&, doomed](const std::string& e, Touch*) {
            if (e != c.dropOn) return;
            if (removeAll) {
                dispatcher.removeAllDelegates();
            } else {
                dispatcher.removeDelegate(doomed);
            }
            // Dropping the registration gave up the last lasting reference, so the walk itself
            // must be holding one until this callback has returned.
            EXPECT_FALSE(destroyed);
            EXPECT_EQ(doomed->name(), "doomed");  // still readable under ASan
        };
        c.trigger(*this, touch(1));
        // The reference held for the walk is let go before the trigger returns, not at some later
        // drain.
        EXPECT_TRUE(destroyed);
    }
}

TEST_F(TouchDispatchTest, RemovingTheLastHolderOutsideADispatchDestroysItSafely) {
    Recorder* layer = add({Kind::Standard, "layer", 0});
    engine::AutoreleasePool::instance().drain();
    bool destroyed = false;
    layer->onDestroy = [&, layer] {
        destroyed = true;
        dispatcher.removeDelegate(layer);  // what a layer's destructor does
    };
    // With no walk to hold it, the layer dies inside this call, and its destructor enters
    // removeDelegate() again before the outer call is done. The entry must be out of the list by
    // then.
    dispatcher.removeDelegate(layer);
    EXPECT_TRUE(destroyed);
}

TEST_F(TouchDispatchTest, DisabledDispatcherDeliversNothing) {
    addAll({{Kind::Targeted, "page", 0}, {Kind::Standard, "xt", 0}});
    Touch* t = touch(1);
    // Began is dropped while disabled, so no claim is made; the cancellation and the lift that
    // follow are silent too.
    dispatcher.setEnabled(false);
    send(TouchPhase::Began, {t});
    dispatcher.cancelTouches(TouchSet(t), &event);
    send(TouchPhase::Ended, {t});
    EXPECT_EQ(take(), Journal{});

    dispatcher.setEnabled(true);
    send(TouchPhase::Began, {touch(2)});
    EXPECT_EQ(take(), (Journal{"page:began:2", "xt:began:2"}));
}

TEST_F(TouchDispatchTest, TheDirectorDispatchesQueuedTouchesInEngineCoordinates) {
    Recorder* page = Recorder::create("page", &journal);
    std::vector<Point> seen;
    // Locations are read during each callback because the same finger's touch moves on between
    // events.
    page->onEvent = [&](const std::string&, Touch* t) { seen.push_back(t->location()); };
    director().touchDispatcher().addTargetedDelegate(page, 0, false);

    // Queueing only stores the event. The frame below delivers the three in order, one callback
    // each.
    director().queueTouch(TouchPhase::Began, 1, {10, 30});
    director().queueTouch(TouchPhase::Moved, 1, {12, 40});
    director().queueTouch(TouchPhase::Ended, 1, {12, 40});
    frames(1);
    EXPECT_EQ(take(), (Journal{"page:began:1", "page:moved:1", "page:ended:1"}));
    // View heights 30 and 40 become 450 and 440 in a window 480 points high.
    EXPECT_EQ(seen, (std::vector<Point>{{10, 450}, {12, 440}, {12, 440}}));
}

// Fingers 1 and 2 down at (10, 30) and (50, 30) in view coordinates; the journal gets, per
// set a standard delegate is handed, "id:location<previous" of each touch (engine coordinates).
class DirectorTouchSetTest : public TouchDispatchTest {
protected:
    void SetUp() override {
        TouchDispatchTest::SetUp();
        // The fingers go down before a test registers its delegates, so those hear no began for
        // them, and a targeted delegate cannot have claimed them.
        director().queueTouch(TouchPhase::Began, 1, {10, 30});
        director().queueTouch(TouchPhase::Began, 2, {50, 30});
        // This frame empties the queue, so that the moves a test queues next share a frame of
        // their own.
        frames(1);
    }
    Recorder* watchSets(Recorder* recorder) {
        recorder->onSet = [this](const std::string& phase, const TouchSet& set) {
            // A space follows the phase and each touch, which is why the expected lines end in
            // one: "moved 1:12,440<10,450 ".
            std::string line = phase + " ";
            for (const auto& t : set)
                line += std::to_string(t->id()) + ":" + text(t->location()) + "<" +
                        text(t->previousLocation()) + " ";
            sets.push_back(line);
        };
        return recorder;
    }
    static std::string text(Point p) {
        // Drops fractions; the points used here are whole numbers.
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    Journal sets;
};

// Moves queued next to each other are joined until a finger would appear twice or another phase
// comes between. For moves of 2, 1 and 2 the first set holds 2 and 1, and the second holds 2 with
// its previous location at 52,436, where the first move left it. The move of finger 7, which is
// not down, is dropped and splits nothing.
TEST_F(DirectorTouchSetTest, MovesOfDistinctFingersInOneFrameReachStandardDelegatesAsOneSet) {
    struct Queued {
        TouchPhase phase;
        int id;
        Point at;
    };
    struct Case {
        const char* name;
        std::vector<Queued> queued;
        Journal sets;
    };
    const Case cases[] = {
        {"two fingers move together",
         {{TouchPhase::Moved, 1, {12, 40}}, {TouchPhase::Moved, 2, {52, 44}}},
         {"moved 1:12,440<10,450 2:52,436<50,450 "}},
        {"one finger's two moves stay two sets",
         {{TouchPhase::Moved, 1, {12, 40}}, {TouchPhase::Moved, 1, {14, 50}}},
         {"moved 1:12,440<10,450 ", "moved 1:14,430<12,440 "}},
        {"a finger moving again starts the next set, in queue order",
         {{TouchPhase::Moved, 2, {52, 44}},
          {TouchPhase::Moved, 1, {12, 40}},
          {TouchPhase::Moved, 2, {54, 46}}},
         {"moved 2:52,436<50,450 1:12,440<10,450 ", "moved 2:54,434<52,436 "}},
        {"a move of a finger not down is dropped",
         {{TouchPhase::Moved, 7, {90, 90}}, {TouchPhase::Moved, 1, {12, 40}}},
         {"moved 1:12,440<10,450 "}},
        {"a finger going down between moves splits them",
         {{TouchPhase::Moved, 1, {12, 40}},
          {TouchPhase::Began, 3, {70, 30}},
          {TouchPhase::Moved, 2, {52, 44}}},
         {"moved 1:12,440<10,450 ", "began 3:70,450<70,450 ", "moved 2:52,436<50,450 "}},
        {"a lift between moves splits them",
         {{TouchPhase::Moved, 1, {12, 40}},
          {TouchPhase::Ended, 1, {12, 40}},
          {TouchPhase::Moved, 2, {52, 44}}},
         {"moved 1:12,440<10,450 ", "ended 1:12,440<12,440 ", "moved 2:52,436<50,450 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder* xt = watchSets(Recorder::create("xt", &journal));
        director().touchDispatcher().addStandardDelegate(xt, 0);
        for (const Queued& q : c.queued)
            director().queueTouch(q.phase, q.id, q.at);
        // Everything queued is delivered in this one frame, so the splits come from the queue's
        // contents and not from frame boundaries.
        frames(1);
        EXPECT_EQ(sets, c.sets);
        // Cleared before SetUp() so that the next case starts with an empty list.
        sets.clear();
        SetUp();  // a fresh director with fingers 1 and 2 back where they started
    }
}

TEST_F(DirectorTouchSetTest, TargetedDelegatesStillGetEachTouchOfAJointMoveAlone) {
    Recorder* page = Recorder::create("page", &journal);
    Recorder* xt = Recorder::create("xt", &journal);
    // The standard delegate is registered first on purpose of order: page must still be called
    // before it.
    director().touchDispatcher().addStandardDelegate(xt, 0);
    director().touchDispatcher().addTargetedDelegate(page, 0, false);
    std::vector<Point> seenByPage;
    page->onEvent = [&](const std::string&, Touch* t) { seenByPage.push_back(t->location()); };
    // New fingers are needed because 1 and 2 went down before page was registered, so it holds no
    // claim on them.
    director().queueTouch(TouchPhase::Began, 3, {70, 30});  // claimed by the page
    director().queueTouch(TouchPhase::Began, 4, {90, 30});
    frames(1);
    // Drops the began entries, as the check below is about the moves alone.
    take();
    seenByPage.clear();
    director().queueTouch(TouchPhase::Moved, 3, {72, 40});
    director().queueTouch(TouchPhase::Moved, 4, {92, 40});
    frames(1);
    // The joint move stays one set for the standard delegate, but page gets a callback for each
    // touch it claimed. Both touches have moved before page hears of either.
    EXPECT_EQ(take(), (Journal{"page:moved:3", "page:moved:4", "xt:moved:3,4"}));
    EXPECT_EQ(seenByPage, (std::vector<Point>{{72, 440}, {92, 440}}));
}

}  // namespace
