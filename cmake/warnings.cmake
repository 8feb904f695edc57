# Included after the dependencies, so that it holds for our own code alone.
# -Wnon-virtual-dtor stays off: no COM interface has a virtual destructor.
add_compile_options(-Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion -Woverloaded-virtual)

# GCC 12 sees overlapping copies in optimised std::string concatenation where there are none.
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
endif()

if(PATHMOOR_WERROR)
    add_compile_options(-Werror)
endif()
