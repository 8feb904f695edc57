include(CMakeFindDependencyMacro)

find_dependency(Threads)
if(NOT TARGET Boost::headers)
    find_dependency(Boost 1.74)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/PathmoorTargets.cmake)
