# Plays one script through the Java host, a real `java` process that loads libzuvinoparlet.so
# with System.loadLibrary and drives it from its render and input threads, and through the
# headless runner with the same options: the two traces must be the same, line for line.
# EXPECT names a file of regular expressions the host's trace must match in order, one a
# line ("= " in front: on the very next line of the trace, so nothing comes between).
# Without RUNNER the host alone runs and ERROR_MATCH is looked for in what it printed.
#   cmake -DJAVA=java -DJAR=f -DLIBRARY_DIR=d -DSCRIPT=f -DOUT=f [-DRUNNER=exe] [-DPRELOAD=a:b]
#         [-DEXIT_CODE=n] [-DEXPECT=f] [-DERROR_MATCH=re] ["-DEXTRA_ARGS=a b"] -P HostTrace.cmake
cmake_minimum_required(VERSION 3.25)

foreach(variable JAVA JAR LIBRARY_DIR SCRIPT OUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "HostTrace.cmake needs -D${variable}=...")
    endif()
endforeach()
if(NOT DEFINED EXIT_CODE)
    set(EXIT_CODE 0)
endif()
separate_arguments(extra UNIX_COMMAND "${EXTRA_ARGS}")

# A sanitized library in an uninstrumented `java` needs the sanitizer runtimes loaded first.
# The VM catches SIGSEGV itself, and LeakSanitizer cannot stop the VM's threads to look for
# leaks (its tracer crashes), so leaks are checked by the host's C++ tests instead.
set(environment)
if(PRELOAD)
    list(APPEND environment "LD_PRELOAD=${PRELOAD}"
         "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
endif()

file(REMOVE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment}
                        ${JAVA} -Djava.library.path=${LIBRARY_DIR} -cp ${JAR}
                        org.zuvinoparlet.host.HostMain
                        --headless --script ${SCRIPT} --trace ${OUT} ${extra}
                RESULT_VARIABLE code OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
if(NOT code STREQUAL "${EXIT_CODE}")
    message(FATAL_ERROR "the Java host ended with ${code}, expected ${EXIT_CODE}:\n${printed}")
endif()
if(DEFINED ERROR_MATCH AND NOT printed MATCHES "${ERROR_MATCH}")
    message(FATAL_ERROR "the Java host did not say \"${ERROR_MATCH}\":\n${printed}")
endif()
if(NOT RUNNER)
    return()
endif()

execute_process(COMMAND ${RUNNER} --headless --script ${SCRIPT} --trace ${OUT}.runner ${extra}
                RESULT_VARIABLE runnerCode OUTPUT_QUIET ERROR_QUIET)
if(NOT runnerCode STREQUAL "${EXIT_CODE}")
    message(FATAL_ERROR "the runner ended with ${runnerCode}, expected ${EXIT_CODE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}.runner ${OUT}
                RESULT_VARIABLE different)
if(different)
    execute_process(COMMAND diff -u --label runner --label host ${OUT}.runner ${OUT})
    message(FATAL_ERROR "the Java host's trace differs from the runner's")
endif()

if(NOT EXPECT)
    return()
endif()
file(STRINGS ${OUT} traced)
file(STRINGS ${EXPECT} expected)
list(LENGTH traced count)
set(at 0)  # the first trace line still to be searched
foreach(pattern IN LISTS expected)
    set(adjacent OFF)
    if(pattern MATCHES "^= (.*)$")
        set(adjacent ON)
        set(pattern "${CMAKE_MATCH_1}")
    endif()
    set(found -1)
    while(at LESS count)
        list(GET traced ${at} line)
        math(EXPR at "${at} + 1")
        if(line MATCHES "${pattern}")
            set(found ${at})
            break()
        endif()
        if(adjacent)
            break()
        endif()
    endwhile()
    if(found EQUAL -1)
        set(where "anywhere after the line before")
        if(adjacent)
            set(where "right after the line before")
        endif()
        message(FATAL_ERROR "the trace has no line matching \"${pattern}\" ${where}")
    endif()
endforeach()
