# Debian packages none of our dependencies for MinGW, so they come from its headers and sources.

# The cross compiler must not see the rest of /usr/include: it gets a folder of links instead.
set(linked_headers ${PROJECT_BINARY_DIR}/linked_headers)
file(MAKE_DIRECTORY ${linked_headers})
foreach(folder boost fmt)
    file(CREATE_LINK /usr/include/${folder} ${linked_headers}/${folder} SYMBOLIC)
endforeach()

add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers INTERFACE ${linked_headers})

add_library(fmt::fmt-header-only INTERFACE IMPORTED)
target_include_directories(fmt::fmt-header-only INTERFACE ${linked_headers})
target_compile_definitions(fmt::fmt-header-only INTERFACE FMT_HEADER_ONLY=1)

set(INSTALL_GTEST OFF CACHE INTERNAL "")
add_subdirectory(/usr/src/googletest googletest EXCLUDE_FROM_ALL SYSTEM)

execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-source tinyxml2
    OUTPUT_VARIABLE tinyxml2_folder OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
add_library(tinyxml2 STATIC ${tinyxml2_folder}/tinyxml2.cpp)
target_include_directories(tinyxml2 SYSTEM PUBLIC ${tinyxml2_folder})
add_library(tinyxml2::tinyxml2 ALIAS tinyxml2)

# Windows looks for the compiler's runtime beside the program.
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    file(COPY ${dll_path} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endforeach()
