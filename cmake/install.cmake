# The package for find_package(Pathmoor). Its one target for hosts is Pathmoor::Pathmoor; an
# extension links Pathmoor::Headers.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

# First of all, as nothing is to be copied into a prefix that it refuses.
install(CODE "set(pathmoor_sources [[${PROJECT_SOURCE_DIR}]])
    set(pathmoor_build [[${PROJECT_BINARY_DIR}]])")
install(SCRIPT cmake/check_prefix.cmake)

add_library(Pathmoor INTERFACE)
target_link_libraries(Pathmoor INTERFACE PathmoorLib Hollin Tessary Wendle)
target_compile_features(PathmoorPlatform PUBLIC cxx_std_20)
set_target_properties(pathmoor_headers PROPERTIES EXPORT_NAME Headers)

set(libraries PathmoorLib PathmoorPlatform Hollin Tessary Wendle)
# Loaded from the folder of the program, so a host copies them beside its own.
set(programs_and_extensions "")
foreach(target IN ITEMS Ambrel pathmoor pathmoor_archive)
    if(TARGET ${target})
        list(APPEND programs_and_extensions ${target})
    endif()
endforeach()

# One search path serves the build tree and the installation. To change it at install, CMake would
# pad it with empty entries, and those make the loader take libraries from the folder being searched.
set_target_properties(${libraries} ${programs_and_extensions} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN;$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

# A folder of our own, as "platform" is too plain a name to stand in a shared one.
set(header_folder ${CMAKE_INSTALL_INCLUDEDIR}/Pathmoor)
set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Pathmoor)

install(TARGETS Pathmoor pathmoor_headers ${libraries} EXPORT Pathmoor
    INCLUDES DESTINATION ${header_folder})
install(TARGETS ${programs_and_extensions} EXPORT Pathmoor DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY include/pathmoor platform DESTINATION ${header_folder}
    FILES_MATCHING PATTERN *.h PATTERN windows EXCLUDE)
install(EXPORT Pathmoor NAMESPACE Pathmoor:: FILE PathmoorTargets.cmake
    DESTINATION ${package_folder})

write_basic_package_version_file(PathmoorConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/PathmoorConfig.cmake ${PROJECT_BINARY_DIR}/PathmoorConfigVersion.cmake
    DESTINATION ${package_folder})
