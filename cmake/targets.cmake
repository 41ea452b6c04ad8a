# The kinds of target that the project builds. Each function takes
#     <name> SOURCES <file>... [LINKS <target>...] [NEEDS <target>...]
# where NEEDS names what is loaded at run time and must only be built first.

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_SHARED_LIBRARY_PREFIX_CXX "")
set(CMAKE_SHARED_MODULE_PREFIX_C "")
set(CMAKE_SHARED_MODULE_PREFIX_CXX "")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN;$ORIGIN/../lib")

include_directories(${PROJECT_SOURCE_DIR}/include)

macro(kelvor_parse_target_arguments)
    cmake_parse_arguments(arg "" "" "SOURCES;LINKS;NEEDS" ${ARGN})
endmacro()

function(kelvor_connect_target name)
    target_link_libraries(${name} PRIVATE ${arg_LINKS})
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
endfunction()

# lib/<name>.so. Its sources include their private headers relative to the library's folder.
# A test that needs its internals links <name>_objects in its place.
function(kelvor_add_library name)
    kelvor_parse_target_arguments(${ARGN})
    add_library(${name}_objects OBJECT ${arg_SOURCES})
    target_include_directories(${name}_objects PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name}_objects PUBLIC ${arg_LINKS})

    add_library(${name} SHARED $<TARGET_OBJECTS:${name}_objects>)
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
    target_link_options(${name} PRIVATE LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map)
    if(arg_NEEDS)
        add_dependencies(${name} ${arg_NEEDS})
    endif()
    install(TARGETS ${name} LIBRARY DESTINATION lib)
endfunction()

# lib/providers/<name>.so
function(kelvor_add_provider name)
    kelvor_parse_target_arguments(${ARGN})
    add_library(${name} MODULE ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib/providers)
    kelvor_connect_target(${name})
endfunction()

# test-modules/<name>.so: a module that only tests load, by its path.
function(kelvor_add_test_module name)
    kelvor_parse_target_arguments(${ARGN})
    add_library(${name} MODULE ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/test-modules)
    kelvor_connect_target(${name})
endfunction()

# A GoogleTest program; ctest runs each test in a process of its own, as <folder>.<Suite>.<Test>.
function(kelvor_add_test name)
    kelvor_parse_target_arguments(${ARGN})
    add_executable(${name} ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    target_compile_options(${name} PRIVATE -O0)  # GoogleTest's macros are slow to optimise.
    list(APPEND arg_LINKS test_support GTest::gmock_main)
    kelvor_connect_target(${name})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    gtest_discover_tests(${name} TEST_PREFIX ${folder}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# bench/bin/<name>, run by scripts/bench.
function(kelvor_add_benchmark name)
    kelvor_parse_target_arguments(${ARGN})
    add_executable(${name} EXCLUDE_FROM_ALL ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench/bin)
    list(APPEND arg_LINKS bench_support)
    kelvor_connect_target(${name})
    add_dependencies(benchmarks ${name})
endfunction()

# fuzz/<name>, run by scripts/fuzz. In the other presets the same sources become a test that
# replays the inputs kept in tests/fuzz/inputs/<name>/.
function(kelvor_add_fuzzer name)
    kelvor_parse_target_arguments(${ARGN})
    add_executable(fuzz_${name} ${arg_SOURCES})
    set_target_properties(fuzz_${name} PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    list(APPEND arg_LINKS test_support)
    kelvor_connect_target(fuzz_${name})
    if(KELVOR_FUZZERS)
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        add_dependencies(fuzzers fuzz_${name})
    else()
        target_link_libraries(fuzz_${name} PRIVATE fuzz_replay)
        add_test(NAME fuzz.${name} COMMAND fuzz_${name} ${PROJECT_SOURCE_DIR}/tests/fuzz/inputs/${name})
    endif()
endfunction()
