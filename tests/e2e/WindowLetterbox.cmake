# Runs the game in the window front end under a virtual X server with a script that resizes
# the window and clicks through the letterbox, and checks the trace's story in order: a click
# on a bar reaches nothing, clicks on the picture reach the splash's and the home screen's
# play buttons, and the window got the sizes asked for. The snapshot is the frame buffer,
# which a resize leaves at 320 x 480 pixels (--scale 1): the picture is only scaled on screen.
# Arguments: -DRUNNER=... -DSCRIPT=... -DOUT_DIR=...
#
# Leak checking is off for this run, for the reason WindowSmoke.cmake gives.

find_program(XVFB_RUN xvfb-run REQUIRED)
file(MAKE_DIRECTORY ${OUT_DIR})
set(trace ${OUT_DIR}/window.trace)
set(picture ${OUT_DIR}/letterbox.png)
set(settings ${OUT_DIR}/settings.xml)  # never the player's own
file(REMOVE ${trace} ${picture} ${settings})
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(ENV{SDL_AUDIODRIVER} dummy)
# Real time: a slow (sanitized) frame stretches every wait, so the run may take a while.
execute_process(
    COMMAND ${XVFB_RUN} -a ${RUNNER} --script ${SCRIPT} --trace ${trace} --scale 1 --seed 1
            --language en --settings ${settings}
    WORKING_DIRECTORY ${OUT_DIR}
    RESULT_VARIABLE code ERROR_VARIABLE errors TIMEOUT 240)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the window run ended with ${code}:\n${errors}")
endif()

file(READ ${trace} lines)
set(rest "${lines}")
foreach(expected
        "scene run SplashActivity"
        "WINDOW: resized to 700 x 480 points (700 x 480 asked); the picture is 320 x 480 at 190,0"
        "state scene=SplashActivity"  # after the click on the left bar
        "scene replace HelloWorld"
        "WINDOW: resized to 320 x 700 points (320 x 700 asked); the picture is 320 x 480 at 0,110"
        "scene replace LevelScreen"
        "state scene=LevelScreen")
    string(FIND "${rest}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the trace has no \"${expected}\" after the lines before it:\n${lines}")
    endif()
    # The splash logs where a touch off its play image lifted: from the bar, none may come.
    string(SUBSTRING "${rest}" 0 ${at} between)
    string(FIND "${between}" "log ccp(" touched)
    if(expected MATCHES "^state scene=Splash" AND NOT touched EQUAL -1)
        message(FATAL_ERROR "the click on the bar reached the splash:\n${lines}")
    endif()
    string(LENGTH "${expected}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/PngSize.cmake)
zuv_png_size(${picture} pictureWide pictureHigh)
if(NOT pictureWide EQUAL 320 OR NOT pictureHigh EQUAL 480)
    message(FATAL_ERROR "the snapshot is ${pictureWide} x ${pictureHigh}, not the frame "
                        "buffer's 320 x 480")
endif()
