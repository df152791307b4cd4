# Our own code builds with warnings as errors; third-party headers come in as SYSTEM.
function(zuv_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Werror
        -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
        -Wformat=2 -Wimplicit-fallthrough)
    # GCC 12 reports std::string concatenation at -O3 as overlapping memcpy: a known false
    # positive of the compiler (its bug 105651), not a fault of ours.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
endfunction()
