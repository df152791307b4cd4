# Our own code builds with warnings as errors; third-party headers come in as SYSTEM.
function(zuv_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Werror
        -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
        -Wformat=2 -Wimplicit-fallthrough)
endfunction()
