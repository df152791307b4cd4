#pragma once
// How much memory the process holds, as the system counts it (resident pages), for the
// monkey's bound and its summary. Zero where the system does not say (no /proc).

#include <cstddef>

std::size_t residentBytes();      // resident now
std::size_t peakResidentBytes();  // the most resident at any time since the process began
