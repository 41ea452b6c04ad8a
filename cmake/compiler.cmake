# Language level, warnings, visibility and sanitizers for every target.

set(CMAKE_C_STANDARD 11)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

foreach(language C CXX)
    set(CMAKE_${language}_FLAGS_RELEASE "-O2 -g1")
    set(CMAKE_${language}_FLAGS_DEBUG "-O1 -g1 -fno-omit-frame-pointer")
endforeach()

add_compile_options(-Wall -Wextra -Wshadow -Werror -Wno-missing-field-initializers -fno-semantic-interposition)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports overlapping copies inside std::string that cannot happen (its bug 105329).
    add_compile_options(-Wno-restrict)
endif()

if(KELVOR_SANITIZERS)
    add_compile_definitions(KELVOR_C_HEAP)
    add_compile_options(-fsanitize=${KELVOR_SANITIZERS} -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${KELVOR_SANITIZERS})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # The instrumentation hides from this analysis what it needs; the release build still runs it.
        add_compile_options(-Wno-maybe-uninitialized)
    endif()
endif()

if(KELVOR_FUZZERS)
    add_compile_options(-fsanitize=fuzzer-no-link)
else()
    # Not with clang's sanitizers, whose runtime is linked into the program alone.
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")
    string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,--no-undefined")
endif()
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
