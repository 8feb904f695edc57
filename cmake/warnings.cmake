# Included after the dependencies, so that it holds for our own code alone.
# -Wnon-virtual-dtor stays off: no COM interface has a virtual destructor.
add_compile_options(-Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion -Woverloaded-virtual)

# GCC 12 sees overlapping copies in optimised std::string concatenation where there are none.
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
    # MinGW-w64's inline wmemcpy makes it see reads out of bounds in a wide string built from a
    # literal of one character.
    if(WIN32)
        add_compile_options(-Wno-array-bounds -Wno-stringop-overread)
    endif()
endif()

if(PATHMOOR_WERROR)
    add_compile_options(-Werror)
endif()
