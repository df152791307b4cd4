// The lock-free queue between the engine thread and the audio callback.

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "engine/audio/SpscQueue.h"

namespace engine {
namespace {

// Checks that the bounded queue keeps its order and reports being full or empty through its return
// values, first on one thread, then with a producer and a consumer spinning against each other.
TEST(AudioQueue, HoldsOneLessThanItsCapacityInOrderAcrossTheWrap) {
    SpscQueue<int, 4> queue;
    for (int round = 0; round < 3; ++round) {  // the indices wrap around the array
        EXPECT_TRUE(queue.empty());
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(queue.tryPush(round * 10 + i));
        EXPECT_FALSE(queue.tryPush(99)) << "full";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(queue.tryPop(), round * 10 + i);
        EXPECT_FALSE(queue.tryPop().has_value()) << "empty";
    }
}

TEST(ThreadsAudioQueue, OneProducerAndOneConsumerLoseAndReorderNothing) {
    constexpr uint32_t kItems = 200000;
    SpscQueue<uint32_t, 64> queue;
    std::thread producer([&queue] {
        for (uint32_t i = 0; i < kItems;) {
            // The value advances only after a successful push, so a full queue means trying the
            // same one again.
            if (queue.tryPush(i)) ++i;
        }
    });
    uint32_t expected = 0;
    bool inOrder = true;
    while (expected < kItems) {
        if (std::optional<uint32_t> item = queue.tryPop()) {
            // A mismatch is remembered rather than ending the loop, so the queue is still drained
            // and the producer can be joined.
            inOrder = inOrder && *item == expected;
            ++expected;
        }
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace engine
