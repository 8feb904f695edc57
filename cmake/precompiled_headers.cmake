# The system headers that nearly every file reads are compiled once for the library and once for
# the tests. No code may rely on that: the lint compiles each file without them.

# A compiler cache does better alone.
if(CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()

set(PATHMOOR_SYSTEM_HEADERS
    <algorithm> <atomic> <chrono> <condition_variable> <functional> <map> <memory> <mutex>
    <optional> <string> <thread> <unordered_map> <vector>
    <boost/any.hpp> <boost/enable_shared_from_this.hpp> <boost/make_shared.hpp> <fmt/xchar.h>)

# Owns the precompiled header of all test programs. CMake wants a source file for that.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/test_headers.cpp CONTENT "")
add_library(pathmoor_test_headers OBJECT ${PROJECT_BINARY_DIR}/test_headers.cpp)
target_link_libraries(pathmoor_test_headers PRIVATE
    Boost::headers fmt::fmt-header-only GTest::gmock)
target_precompile_headers(pathmoor_test_headers PRIVATE
    ${PATHMOOR_SYSTEM_HEADERS} <filesystem> <fstream> <gmock/gmock.h>)
pathmoor_compile_as_test(pathmoor_test_headers)
