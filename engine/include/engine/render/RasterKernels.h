#pragma once
// The rasterizer's inner loops come in levels: plain portable C++ (the exact reference), SSE2
// (every x86-64 processor) and AVX2. The best level this processor runs is chosen once, on
// first use; every level writes the same bytes, so tests and benchmarks may force any of them
// to compare one with another.

#include <vector>

namespace engine {

enum class KernelLevel { Plain, Sse2, Avx2 };

KernelLevel kernelLevel();                         // the level draws use now
KernelLevel bestKernelLevel();                     // the fastest this processor runs
std::vector<KernelLevel> supportedKernelLevels();  // every level this processor runs, Plain first
[[nodiscard]] bool useKernelLevel(KernelLevel level);  // false (and no change) when not supported
const char* kernelLevelName(KernelLevel level);        // "plain", "sse2", "avx2"

}  // namespace engine
