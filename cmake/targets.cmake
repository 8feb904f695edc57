# The kinds of target that several folders make.

include(GoogleTest)

# pathmoor_add_extension(<target> FILE_NAME <name> SOURCES <file>...)
#
# A module that the library loads at run time, written to bin/ under exactly that file name.
function(pathmoor_add_extension target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" FILE_NAME SOURCES)
    add_library(${target} MODULE ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE pathmoor_headers)
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${arg_FILE_NAME} SUFFIX "")
endfunction()

# Optimising a test takes far longer than it saves; the code under test stays optimised. A
# precompiled header serves only targets that are compiled alike, hence the second setting.
function(pathmoor_compile_as_test target)
    target_compile_options(${target} PRIVATE -O0)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
endfunction()

# pathmoor_add_test(<name> [INTERNAL | LOADS_LIBRARY] SOURCES <file>...
#                   [LIBRARIES <library>...] [DEPENDS <target>...] [SLOW] [ONE_PROCESS])
#
# A GoogleTest program. It links PathmoorLib as a host does or, with INTERNAL, holds the library's
# code itself and sees its private headers. With LOADS_LIBRARY it links neither, and loads the
# library itself. DEPENDS names what else it loads or starts at run time. SLOW gives it three times
# as long before it counts as hung. Each case runs in a process of its own; with ONE_PROCESS the
# whole program also runs in one process, once in its own order and once shuffled, to show that no
# case leaves the process otherwise than it found it.
function(pathmoor_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "INTERNAL;LOADS_LIBRARY;SLOW;ONE_PROCESS" ""
        "SOURCES;LIBRARIES;DEPENDS")
    if(arg_INTERNAL)
        set(library pathmoor_internals)
    elseif(arg_LOADS_LIBRARY)
        set(library "")
        list(APPEND arg_DEPENDS PathmoorLib)
    else()
        set(library PathmoorLib)
    endif()

    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE
        ${arg_LIBRARIES} pathmoor_test_support ${library} GTest::gmock_main)
    target_precompile_headers(${name} REUSE_FROM pathmoor_test_headers)
    pathmoor_compile_as_test(${name})
    if(arg_DEPENDS)
        add_dependencies(${name} ${arg_DEPENDS})
    endif()

    if(arg_SLOW)
        set(program_timeout 900)
        set(case_timeout 360)
    else()
        set(program_timeout 300)
        set(case_timeout 120)
    endif()
    if(CMAKE_CROSSCOMPILING)
        # Wine takes too long over starting a process to do so for each case.
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${program_timeout})
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
            PROPERTIES TIMEOUT ${case_timeout})
        if(arg_ONE_PROCESS)
            add_test(NAME ${name}.InOneProcess COMMAND ${name})
            add_test(NAME ${name}.InOneProcessShuffled COMMAND ${name} --gtest_shuffle)
            set_tests_properties(${name}.InOneProcess ${name}.InOneProcessShuffled
                PROPERTIES TIMEOUT ${program_timeout})
        endif()
    endif()
endfunction()
