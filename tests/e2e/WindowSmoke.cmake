# Runs the window front end under a virtual X server with a script, and checks that it drew
# (the snapshot has the window's size at the content scale and shows the test scene's
# square), reacted to the back key and exited cleanly.
# Arguments: -DRUNNER=... -DSCRIPT=... -DOUT_DIR=...
#   [-DSCREEN=WxH]  the virtual screen (default: xvfb-run's own)
#   [-DSCALE=S]     passed as --scale; the snapshot must then be 320 x 480 times S
#   [-DFIT_SCALE=S] without SCALE: the scale the window must choose for the screen ("2.00")
# Without SCALE the window picks its own size: it must fit the screen below an assumed
# title bar, and the sound libraries' complaints about a missing device must stay off the
# terminal (a device that cannot exist is asked for, so this holds on every machine).
#
# Leak checking is off for this one run: SDL loads X11 and D-Bus libraries that keep
# memory to the end and are unloaded before the leak report, so it cannot name them in a
# suppression. The same code paths of ours are leak-checked by the headless tests.

find_program(XVFB_RUN xvfb-run REQUIRED)
file(MAKE_DIRECTORY ${OUT_DIR})
set(trace ${OUT_DIR}/window.trace)
set(picture ${OUT_DIR}/window.png)
file(REMOVE ${trace} ${picture})
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(server)
if(SCREEN)
    set(server -s "-screen 0 ${SCREEN}x24")
endif()
if(SCALE)
    set(ENV{SDL_AUDIODRIVER} dummy)
    set(options --scale ${SCALE})
else()
    set(ENV{SDL_AUDIODRIVER} alsa)
    set(ENV{AUDIODEV} zuvinoparlet_test_no_such_device)
    set(options --show-fps)
endif()
execute_process(
    COMMAND ${XVFB_RUN} -a ${server} ${RUNNER} --script ${SCRIPT} --trace ${trace} ${options}
    WORKING_DIRECTORY ${OUT_DIR}
    RESULT_VARIABLE code ERROR_VARIABLE errors TIMEOUT 60)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the window run ended with ${code}:\n${errors}")
endif()

file(READ ${trace} lines)
foreach(expected "scene run TestScene" "log TEST: back on the first scene"
                 "scene replace SecondScene")
    string(FIND "${lines}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the trace has no \"${expected}\":\n${lines}")
    endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/PngSize.cmake)
zuv_png_size(${picture} pictureWide pictureHigh)
file(SIZE ${picture} bytes)
if(bytes LESS 1000)
    message(FATAL_ERROR "the snapshot is too small to show the scene (${bytes} bytes)")
endif()

if(SCALE)
    math(EXPR expectedWide "320 * ${SCALE}")
    math(EXPR expectedHigh "480 * ${SCALE}")
    if(NOT pictureWide EQUAL expectedWide OR NOT pictureHigh EQUAL expectedHigh)
        message(FATAL_ERROR "the snapshot is ${pictureWide} x ${pictureHigh}, "
                            "not ${expectedWide} x ${expectedHigh}")
    endif()
    return()
endif()

string(REGEX MATCH "WINDOW: scale ([0-9.]+), ([0-9]+) x ([0-9]+) points" line "${lines}")
if(NOT line)
    message(FATAL_ERROR "the trace does not say how large the window is:\n${lines}")
endif()
set(scale ${CMAKE_MATCH_1})
set(wide ${CMAKE_MATCH_2})
set(high ${CMAKE_MATCH_3})
string(REGEX MATCH "^([0-9]+)x([0-9]+)$" screen "${SCREEN}")
math(EXPR roomWide "${CMAKE_MATCH_1}")
math(EXPR roomHigh "${CMAKE_MATCH_2} - 40")  # the title bar assumed without a window manager
if(wide GREATER roomWide OR high GREATER roomHigh)
    message(FATAL_ERROR "${line}: does not fit ${SCREEN} below a title bar")
endif()
if(FIT_SCALE AND NOT scale STREQUAL FIT_SCALE)
    message(FATAL_ERROR "${line}: expected scale ${FIT_SCALE} on ${SCREEN}")
endif()
# No high-DPI under the virtual server: the frame buffer has the window's size.
if(NOT pictureWide EQUAL wide OR NOT pictureHigh EQUAL high)
    message(FATAL_ERROR "${line}: but the snapshot is ${pictureWide} x ${pictureHigh}")
endif()

string(FIND "${errors}" "ALSA" noisy)
if(NOT noisy EQUAL -1)
    message(FATAL_ERROR "the sound back end's messages reached the terminal:\n${errors}")
endif()
string(REGEX MATCHALL "playing silently" silent "${errors}")
list(LENGTH silent silentLines)
if(NOT silentLines EQUAL 1)
    message(FATAL_ERROR "expected one line saying the game plays silently:\n${errors}")
endif()
