# The library shows the Java VM its load hooks and natives and nothing else: every dynamic
# symbol it defines is JNI_OnLoad, JNI_OnUnload or a Java_ native, and the host contract's
# natives are all there.
#   cmake -DNM=nm -DLIBRARY=libzuvinoparlet.so "-DREQUIRED=a;b" -P ExportedSymbols.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} RESULT_VARIABLE code
                OUTPUT_VARIABLE listed ERROR_VARIABLE failed)
if(code)
    message(FATAL_ERROR "${NM} could not read ${LIBRARY}: ${failed}")
endif()
string(REGEX REPLACE "\n$" "" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(names)
set(stray)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND names ${name})
    if(NOT name MATCHES "^(JNI_OnLoad|JNI_OnUnload|Java_[A-Za-z0-9_]+)$")
        list(APPEND stray ${name})
    endif()
endforeach()
if(stray)
    list(JOIN stray "\n  " shown)
    message(FATAL_ERROR "${LIBRARY} exports more than its JNI entry points:\n  ${shown}")
endif()
foreach(name IN LISTS REQUIRED)
    if(NOT name IN_LIST names)
        message(FATAL_ERROR "${LIBRARY} does not export ${name}")
    endif()
endforeach()
