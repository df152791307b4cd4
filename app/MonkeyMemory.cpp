/*
 * Reads the kernel's text files on this process afresh at each call: statm for the pages resident
 * now, status for the peak in kilobytes, both returned as bytes.
 */
#include "MonkeyMemory.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

std::size_t residentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long long sizePages = 0;
    unsigned long long residentPages = 0;
    // The total size comes first and is read only to reach the resident count.
    const int read = std::fscanf(statm, "%llu %llu", &sizePages, &residentPages);
    std::fclose(statm);
    if (read != 2) return 0;
    return static_cast<std::size_t>(residentPages) *
           static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t peakResidentBytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    unsigned long long kilobytes = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            if (std::sscanf(line + 6, "%llu", &kilobytes) != 1) kilobytes = 0;
            break;
        }
    }
    // Without a VmHWM line, kilobytes is still 0 here.
    std::fclose(status);
    return static_cast<std::size_t>(kilobytes) * 1024;
}
