#pragma once
// A fixed-size lock-free queue for exactly one producer thread and one consumer thread:
// the engine thread talks to the audio callback through it without either side waiting or
// allocating. Elements are copied in and out, so they should be small and trivially
// copyable. One slot stays empty to tell full from empty, so it holds Capacity - 1 items.

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace engine {

template <class T, std::size_t Capacity>
class SpscQueue {
    static_assert(Capacity >= 2, "a queue needs room for one item and the empty slot");
    static_assert(std::is_trivially_copyable_v<T>, "items are copied across threads");

public:
    [[nodiscard]] bool tryPush(const T& item);  // producer: false when full, item not taken
    [[nodiscard]] std::optional<T> tryPop();    // consumer: nothing when empty
    bool empty() const;                         // a snapshot; exact only for the consumer

private:
    static constexpr std::size_t next(std::size_t index) { return (index + 1) % Capacity; }

    // Separate cache lines, so the two threads do not fight over one.
    alignas(64) std::atomic<std::size_t> head_{0};  // next to pop; written by the consumer
    alignas(64) std::atomic<std::size_t> tail_{0};  // next to fill; written by the producer
    std::array<T, Capacity> items_{};
};

template <class T, std::size_t Capacity>
bool SpscQueue<T, Capacity>::tryPush(const T& item) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t following = next(tail);
    if (following == head_.load(std::memory_order_acquire)) return false;
    items_[tail] = item;
    tail_.store(following, std::memory_order_release);
    return true;
}

template <class T, std::size_t Capacity>
std::optional<T> SpscQueue<T, Capacity>::tryPop() {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
    T item = items_[head];
    head_.store(next(head), std::memory_order_release);
    return item;
}

template <class T, std::size_t Capacity>
bool SpscQueue<T, Capacity>::empty() const {
    return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
}

}  // namespace engine
