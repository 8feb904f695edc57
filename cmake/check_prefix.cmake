# Runs at install, before anything is copied, and refuses a prefix in the checkout: there, bin/,
# include/ and lib/ would mix with the sources, and a plain clone is just where a prefix named after
# the project points. Only the build folders, which hold nothing tracked, may hold one.
file(REAL_PATH "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" prefix)
file(REAL_PATH "${pathmoor_sources}" sources)
foreach(build IN ITEMS "${sources}/build" "${pathmoor_build}")
    file(REAL_PATH "${build}" build)
    cmake_path(IS_PREFIX build "${prefix}" NORMALIZE is_in_build)
    if(is_in_build)
        return()
    endif()
endforeach()
cmake_path(IS_PREFIX sources "${prefix}" NORMALIZE is_in_checkout)
if(is_in_checkout)
    message(FATAL_ERROR "Not installing into ${prefix}: it is in the checkout ${sources}, where "
        "bin/, include/ and lib/ would mix with the sources. Give a prefix outside it, such as "
        "$ENV{HOME}/.local/pathmoor, or one below ${sources}/build.")
endif()
