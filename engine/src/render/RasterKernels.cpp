/*
 * Chooses the table of span functions that drawing uses, according to what the processor supports.
 * The first call to current() creates one shared Current at the best level; span::kernels() then
 * hands out its table, and useKernelLevel() replaces the table and level together after checking
 * support.
 */
#include "engine/render/RasterKernels.h"

#include <atomic>

#include "SpanKernels.h"

namespace engine {
namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr bool kX86 = true;
#else
constexpr bool kX86 = false;
#endif

bool supported(KernelLevel level) {
    switch (level) {
        case KernelLevel::Plain:
            return true;
        case KernelLevel::Sse2:
            return kX86;
        case KernelLevel::Avx2:
#if defined(__x86_64__) || defined(__i386__)
            // Initialised here too, as the first draw may come from a static constructor.
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
    }
    return false;
}

// Expects a level that supported() has accepted; on other processors than x86 it falls back to the
// plain table.
const span::Kernels& tableOf(KernelLevel level) {
#if defined(__x86_64__) || defined(__i386__)
    if (level == KernelLevel::Avx2) return span::avx2Kernels();
    if (level == KernelLevel::Sse2) return span::sse2Kernels();
#endif
    return span::plainKernels();
}

// Keeps just the address of a table. The two atomics are stored one after the other, so another
// thread may briefly see the new table with the old level.
struct Current {
    std::atomic<const span::Kernels*> table;
    std::atomic<KernelLevel> level;
    Current() : table(&tableOf(bestKernelLevel())), level(bestKernelLevel()) {}
};

Current& current() {
    // Built on first use, so it is ready even when a static constructor elsewhere draws first.
    static Current c;
    return c;
}

}  // namespace

KernelLevel bestKernelLevel() {
    // Tried from the most capable level down; Plain needs no check.
    return supported(KernelLevel::Avx2)   ? KernelLevel::Avx2
           : supported(KernelLevel::Sse2) ? KernelLevel::Sse2
                                          : KernelLevel::Plain;
}

std::vector<KernelLevel> supportedKernelLevels() {
    std::vector<KernelLevel> levels;
    for (KernelLevel level : {KernelLevel::Plain, KernelLevel::Sse2, KernelLevel::Avx2}) {
        if (supported(level)) levels.push_back(level);
    }
    return levels;
}

KernelLevel kernelLevel() {
    return current().level.load(std::memory_order_relaxed);
}

bool useKernelLevel(KernelLevel level) {
    // A refused level leaves the current table and level as they were.
    if (!supported(level)) return false;
    current().table.store(&tableOf(level), std::memory_order_relaxed);
    current().level.store(level, std::memory_order_relaxed);
    return true;
}

const char* kernelLevelName(KernelLevel level) {
    switch (level) {
        case KernelLevel::Plain:
            return "plain";
        case KernelLevel::Sse2:
            return "sse2";
        case KernelLevel::Avx2:
            return "avx2";
    }
    return "unknown";
}

namespace span {
const Kernels& kernels() {
    return *current().table.load(std::memory_order_relaxed);
}
}  // namespace span

}  // namespace engine
