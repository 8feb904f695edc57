# Gives both targets Boost::headers, fmt::fmt-header-only, tinyxml2::tinyxml2 and GTest::gmock_main.

find_package(Threads REQUIRED)

if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/mingw_dependencies.cmake)
else()
    find_package(Boost 1.74 CONFIG REQUIRED)
    find_package(fmt 9 CONFIG REQUIRED)
    find_package(tinyxml2 CONFIG REQUIRED)
    find_package(GTest CONFIG REQUIRED)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(liblnk REQUIRED IMPORTED_TARGET liblnk)
endif()
