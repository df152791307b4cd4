// Reference counting, the autorelease pool, geometry and the clocks.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace {
using namespace engine;

// Exercises the engine's base types: object lifetime, rectangles and transforms, the virtual clock
// and the seeded random source. The lifetime tests share this counter, which Counted raises on
// construction and lowers on destruction, so a leak or an early delete shows up as a wrong number.
// They create objects through makeAutoreleased, drain the pool to drop its references, and then
// look at what is left.
int liveObjects = 0;

struct Counted : Ref {
    Counted() { ++liveObjects; }
    ~Counted() override { --liveObjects; }
    // The argument passed through makeAutoreleased decides the outcome, which lets a test provoke
    // a failed init.
    bool init(bool succeed = true) { return succeed; }
};

class RefLifetime : public ::testing::Test {
protected:
    void SetUp() override { liveObjects = 0; }
    void TearDown() override {
        // The pool's own references go first, so anything still counted afterwards is a leak.
        AutoreleasePool::instance().drain();
        EXPECT_EQ(liveObjects, 0);
    }
};

TEST_F(RefLifetime, AutoreleasedObjectLivesUntilTheDrain) {
    Counted* object = makeAutoreleased<Counted>();
    ASSERT_NE(object, nullptr);
    // The single reference is the one the pool will release in the drain.
    EXPECT_EQ(object->referenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::instance().contains(object));
    AutoreleasePool::instance().drain();
    EXPECT_EQ(liveObjects, 0);
}

TEST_F(RefLifetime, RetainedObjectSurvivesTheDrain) {
    RefPtr<Counted> held(makeAutoreleased<Counted>());
    AutoreleasePool::instance().drain();
    EXPECT_EQ(liveObjects, 1);
    // The handle added its own reference to the pool's, and the drain took the pool's away,
    // leaving one.
    EXPECT_EQ(held->referenceCount(), 1u);
    held.reset();
    EXPECT_EQ(liveObjects, 0);
}

TEST_F(RefLifetime, FailedInitGivesNullAndDeletes) {
    EXPECT_EQ(makeAutoreleased<Counted>(false), nullptr);
    EXPECT_EQ(liveObjects, 0);
    // The failed object must not be left in the pool, where a later drain would release it after
    // its deletion.
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(RefLifetime, RefPtrCopiesMovesAndSelfAssignment) {
    RefPtr<Counted> a(makeAutoreleased<Counted>());
    // With the pool's reference gone, the counts below come from the handles alone.
    AutoreleasePool::instance().drain();
    RefPtr<Counted> b = a;
    EXPECT_EQ(a->referenceCount(), 2u);
    RefPtr<Counted> c = std::move(b);
    EXPECT_FALSE(b);
    // The move hands b's reference over to c, so the count stays at 2 and b is empty.
    EXPECT_EQ(a->referenceCount(), 2u);
    RefPtr<Counted>& same = c;
    c = same;  // assigning a handle to itself must not drop its reference
    // Assigning the raw pointer of the object already held must also leave the count balanced.
    c = a.get();
    EXPECT_EQ(a->referenceCount(), 2u);
    a.reset();
    c.reset();
    EXPECT_EQ(liveObjects, 0);
}

// A destructor that autoreleases during the drain must not be lost or crash.
struct AutoreleasesInDestructor : Ref {
    ~AutoreleasesInDestructor() override { makeAutoreleased<Counted>(); }
    bool init() { return true; }
};

TEST_F(RefLifetime, DrainReachesObjectsAutoreleasedWhileDraining) {
    makeAutoreleased<AutoreleasesInDestructor>();
    // Destroying the first object adds a Counted to the pool in mid-drain. The drain has to go on
    // until the pool is empty, and TearDown checks that the late object is gone too.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST(Geometry, RectContainsAndIntersectsCountEdges) {
    // Spans x 10 to 40 and y 20 to 60, with both far edges counted as inside.
    const Rect r{10, 20, 30, 40};
    struct Case {
        Point p;
        bool inside;
    };
    for (const Case& c :
         {Case{{10, 20}, true}, Case{{40, 60}, true}, Case{{25, 40}, true},
          Case{{9.99f, 30}, false}, Case{{40.01f, 30}, false}, Case{{20, 60.01f}, false}}) {
        EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    EXPECT_TRUE(r.intersects({40, 60, 5, 5}));  // corner to corner
    EXPECT_FALSE(r.intersects({41, 20, 5, 5}));
    // The union reaches from the origin to the far corner (40, 60), covering the gap between the
    // two.
    EXPECT_EQ(r.unionWith({0, 0, 5, 5}), Rect(0, 0, 40, 60));
}

TEST(Geometry, RotationIsClockwiseAndInverseUndoes) {
    const AffineTransform quarter = AffineTransform::rotationClockwise(90);
    const Point turned = quarter.apply({1, 0});
    EXPECT_NEAR(turned.x, 0, 1e-6);
    // With y pointing up, a clockwise quarter turn takes (1, 0) to (0, -1).
    EXPECT_NEAR(turned.y, -1, 1e-6);

    const AffineTransform t = AffineTransform::scaling(2, 3)
                                  .then(AffineTransform::rotationClockwise(30))
                                  .then(AffineTransform::translation(5, -7));
    const Point back = t.inverse().apply(t.apply({3, 4}));
    EXPECT_NEAR(back.x, 3, 1e-5);
    EXPECT_NEAR(back.y, 4, 1e-5);
    // The turn maps (x, y) to (y, -x), so the 10 by 20 box becomes 20 wide and 10 high, lying
    // below the x axis.
    const Rect box = AffineTransform::rotationClockwise(90).applyToRect({0, 0, 10, 20});
    EXPECT_NEAR(box.minX(), 0, 1e-5);
    EXPECT_NEAR(box.maxX(), 20, 1e-5);
    EXPECT_NEAR(box.minY(), -10, 1e-5);
}

TEST(VirtualClockTime, WholeFramesReadExactly) {
    VirtualClock clock;
    for (int i = 0; i < 30; ++i)
        clock.advance(1.0 / 60);
    // Compared exactly on purpose: 1/60 has no exact binary form, so plainly adding it up may
    // drift away from 0.5.
    EXPECT_EQ(clock.now(), 0.5);
    const TimeOfDay half = timeOfDay(clock);
    EXPECT_EQ(half.seconds, 0);
    EXPECT_EQ(half.microseconds, 500000);
    for (int i = 0; i < 90; ++i)
        clock.advance(1.0 / 60);
    // 30 and 90 frames make 120, exactly 2 seconds.
    EXPECT_EQ(clock.now(), 2.0);
    clock.advance(0.25);
    EXPECT_EQ(clock.now(), 2.25);
}

TEST(RandomSource, SameSeedSameSequence) {
    Random& random = Random::instance();
    random.seed(42);
    const uint32_t first = random.next();
    const float unit = random.nextUnit();
    // The generator is a shared instance, so the sequence repeats only after reseeding and with
    // the same calls in the same order.
    random.seed(42);
    EXPECT_EQ(random.next(), first);
    EXPECT_EQ(random.nextUnit(), unit);
    for (int i = 0; i < 1000; ++i) {
        const float u = random.nextUnit();
        ASSERT_GE(u, 0.0f);
        // The upper bound is exclusive: a unit value may be 0 but not 1.
        ASSERT_LT(u, 1.0f);
    }
}

}  // namespace
