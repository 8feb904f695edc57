# How everything is compiled and where it goes, dependencies built from source included.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Programs, libraries and extensions lie together, as they do in an installed application.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

if(WIN32)
    set(CMAKE_SHARED_LIBRARY_PREFIX "")
    # Windows 7, the oldest system the DLL loads on: nothing newer is declared, so nothing newer is
    # called by mistake.
    add_compile_definitions(_WIN32_WINNT=0x0601)
    # Templates overflow the 32,767 sections of a plain object file.
    add_compile_options(-Wa,-mbig-obj)
endif()

if(PATHMOOR_SANITIZERS)
    # The vptr check misfires on type information that is hidden in a shared library.
    add_compile_options(-fsanitize=${PATHMOOR_SANITIZERS} -fno-sanitize=vptr
        -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${PATHMOOR_SANITIZERS})
endif()
