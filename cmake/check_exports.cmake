# cmake -DLIBRARY=<file> -DNM=<nm> -DOBJDUMP=<objdump> -P check_exports.cmake
#
# Fails unless the library exports its eight functions and nothing else.

set(expected CreateContainerFactory CreateDeleteFileList CreateDeleteFileMgr CreateItemTokenList
    CreateMoniker DeleteFileWait DeleteTempFile InitPathmoorData)

if(LIBRARY MATCHES "\\.dll$")
    execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "Name Pointer\\] Table\n(\t[^\n]*\n)*" table "${dump}")
    string(REGEX REPLACE "^[^\n]*\n(.*)" "\\1" table "${table}")
    string(REGEX REPLACE "\t\\[[ 0-9]*\\]" "" table "${table}")
else()
    execute_process(COMMAND ${NM} --dynamic --defined-only ${LIBRARY} OUTPUT_VARIABLE table
        COMMAND_ERROR_IS_FATAL ANY)
endif()

string(REGEX MATCHALL "[^ \n]+\n" exported "${table}")
list(TRANSFORM exported STRIP)
list(TRANSFORM exported REPLACE "^_ZN11PATHMOORLIB[0-9]+([A-Za-z]+[a-z])E.*" "\\1")
list(SORT exported)
if(NOT exported STREQUAL expected)
    message(FATAL_ERROR "${LIBRARY} exports ${exported}")
endif()
