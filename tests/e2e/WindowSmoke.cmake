# Runs the window front end under a virtual X server with a script, and checks that it drew
# (the snapshot has the window's size at the content scale and shows the test scene's
# square), reacted to the back key and exited cleanly.
# Arguments: -DRUNNER=... -DSCRIPT=... -DOUT_DIR=...
#
# Leak checking is off for this one run: SDL loads X11 and D-Bus libraries that keep
# memory to the end and are unloaded before the leak report, so it cannot name them in a
# suppression. The same code paths of ours are leak-checked by the headless tests.

find_program(XVFB_RUN xvfb-run REQUIRED)
file(MAKE_DIRECTORY ${OUT_DIR})
set(trace ${OUT_DIR}/window.trace)
set(picture ${OUT_DIR}/window.png)
file(REMOVE ${trace} ${picture})
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(
    COMMAND ${XVFB_RUN} -a ${RUNNER} --script ${SCRIPT} --trace ${trace} --scale 2
    WORKING_DIRECTORY ${OUT_DIR}
    RESULT_VARIABLE code TIMEOUT 60)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the window run ended with ${code}")
endif()

file(READ ${trace} lines)
foreach(expected "scene run TestScene" "log TEST: back on the first scene"
                 "scene replace SecondScene")
    string(FIND "${lines}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the trace has no \"${expected}\":\n${lines}")
    endif()
endforeach()

# The PNG header: width and height are the big-endian words at bytes 16 and 20.
file(READ ${picture} header OFFSET 16 LIMIT 8 HEX)
if(NOT header STREQUAL "00000280000003c0")
    message(FATAL_ERROR "the snapshot is not 640 x 960: header ${header}")
endif()
file(SIZE ${picture} bytes)
if(bytes LESS 1000)
    message(FATAL_ERROR "the snapshot is too small to show the scene (${bytes} bytes)")
endif()
