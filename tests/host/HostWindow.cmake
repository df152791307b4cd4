# The Java host's window under a virtual X server: it shows the frames the library copies
# out (the last one is written at the surface's size, 640 x 960), and a click on the splash's
# play image, made through the window system halfway through, reaches the game as a touch
# from the Swing thread: the home screen follows.
#   cmake -DJAVA=java -DJAR=f -DLIBRARY_DIR=d -DOUT_DIR=d [-DPRELOAD=a:b] -P HostWindow.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../e2e/PngSize.cmake)

find_program(XVFB_RUN xvfb-run REQUIRED)
file(MAKE_DIRECTORY ${OUT_DIR})
set(trace ${OUT_DIR}/window.trace)
set(picture ${OUT_DIR}/window.png)
file(REMOVE ${trace} ${picture})
set(environment)
if(PRELOAD)
    list(APPEND environment "LD_PRELOAD=${PRELOAD}"
         "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
endif()
# The play image's centre, design (398, 236), in the pixels of the 640 x 960 surface.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment}
                        ${XVFB_RUN} -a ${JAVA} -Dzuvinoparlet.host.frames=240
                        -Dzuvinoparlet.host.snapshot=${picture} -Dzuvinoparlet.host.click=332,739
                        -Djava.library.path=${LIBRARY_DIR} -jar ${JAR}
                        --trace ${trace} --seed 1 --language en
                RESULT_VARIABLE code OUTPUT_VARIABLE printed ERROR_VARIABLE printed TIMEOUT 120)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the host's window ended with ${code}:\n${printed}")
endif()
if(NOT EXISTS ${picture})
    message(FATAL_ERROR "the host's window wrote no frame")
endif()
zuv_png_size(${picture} wide high)
if(NOT wide EQUAL 640 OR NOT high EQUAL 960)
    message(FATAL_ERROR "the window's frame is ${wide} x ${high}, not 640 x 960")
endif()
file(READ ${trace} traced)
if(NOT traced MATCHES "scene replace HelloWorld")
    message(FATAL_ERROR "the click reached no play image: no home screen in\n${traced}")
endif()
