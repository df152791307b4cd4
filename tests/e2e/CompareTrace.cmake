# Runs one end-to-end script and compares its trace with the expected one; on a mismatch it
# prints a unified diff (expected first) and fails. With ZUV_E2E_REGENERATE set in the
# environment it writes the new trace over the expected one instead.
#   cmake -DRUNNER=exe -DSCRIPT=f -DEXPECTED=f -DOUT=f [-DEXIT_CODE=n] ["-DEXTRA_ARGS=a b"]
#         -P CompareTrace.cmake

foreach(variable RUNNER SCRIPT EXPECTED OUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "CompareTrace.cmake needs -D${variable}=...")
    endif()
endforeach()
if(NOT DEFINED EXIT_CODE)
    set(EXIT_CODE 0)
endif()

separate_arguments(extra UNIX_COMMAND "${EXTRA_ARGS}")
file(REMOVE ${OUT})
execute_process(COMMAND ${RUNNER} --headless --script ${SCRIPT} --trace ${OUT} ${extra}
                RESULT_VARIABLE code)
if(NOT code STREQUAL "${EXIT_CODE}")
    message(FATAL_ERROR "${RUNNER} ended with ${code}, expected ${EXIT_CODE}")
endif()
if(NOT EXISTS ${OUT})
    message(FATAL_ERROR "${RUNNER} wrote no trace to ${OUT}")
endif()

if(DEFINED ENV{ZUV_E2E_REGENERATE})
    file(COPY_FILE ${OUT} ${EXPECTED})
    message(STATUS "regenerated ${EXPECTED}")
    return()
endif()

if(NOT EXISTS ${EXPECTED})
    message(FATAL_ERROR "no expected trace ${EXPECTED}; create it with ZUV_E2E_REGENERATE=1")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${OUT}
                RESULT_VARIABLE different)
if(different)
    execute_process(COMMAND diff -u --label expected --label actual ${EXPECTED} ${OUT})
    message(FATAL_ERROR "the trace differs from ${EXPECTED}")
endif()
