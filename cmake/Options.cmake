# The project's switches. Everything but the libraries and the programs is off unless asked
# for, so a configure needs only a compiler. The presets "default" and "sanitize" (and
# scripts/test.sh) turn on what a developer builds; each switch that is on needs its
# dependencies and fails without them.
option(BUILD_TESTING "Build the tests (GoogleTest, libvterm)" OFF)
option(TEXTWIN_BUILD_BENCHMARKS "Build the benchmarks (Google Benchmark)" OFF)
option(TEXTWIN_BUILD_FUZZERS "Build the libFuzzer targets (clang)" OFF)
option(TEXTWIN_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TEXTWIN_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

# The switches' names before they took the project's prefix, still taken for one release.
foreach(old_name BUILD_BENCHMARKS BUILD_FUZZERS SANITIZE WARNINGS_AS_ERRORS)
  if(DEFINED CACHE{${old_name}})
    message(DEPRECATION "${old_name} is now TEXTWIN_${old_name}")
    set(TEXTWIN_${old_name} ${${old_name}} CACHE BOOL "" FORCE)
    unset(${old_name} CACHE)
  endif()
endforeach()

add_compile_options(-Wall -Wextra)
if(TEXTWIN_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
# GCC 12 reports -Wrestrict on ordinary std::string concatenation when optimising at -O3
# (a known false positive of that release).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

# The sanitizers, and bounds-checked standard containers (a read past a std::array inside a
# struct is not caught by the sanitizers alone).
if(TEXTWIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

# libFuzzer targets (clang only, see fuzz/): the whole tree is then built with coverage
# instrumentation, ASan and UBSan, and bounds-checked standard containers.
if(TEXTWIN_BUILD_FUZZERS)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()
# Sanitized builds cannot link statically.
if(TEXTWIN_SANITIZE OR TEXTWIN_BUILD_FUZZERS)
  set(TEXTWIN_SANITIZED ON)
else()
  set(TEXTWIN_SANITIZED OFF)
endif()

# Release builds are linked with link-time optimisation, every function and object in a
# section of its own so that the linker drops what no program reaches. Under GCC the objects
# are fat (machine code beside the intermediate code), so the installed static libraries link
# into programs built without link-time optimisation or by another compiler; under clang,
# whose objects would then hold bitcode alone, only the unused sections are dropped.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT TEXTWIN_SANITIZED AND NOT EMSCRIPTEN AND NOT WIN32)
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    include(CheckIPOSupported)
    check_ipo_supported(RESULT TEXTWIN_LTO OUTPUT lto_error LANGUAGES CXX)
    if(TEXTWIN_LTO)
      set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
      add_compile_options(-ffat-lto-objects)
    else()
      message(STATUS "No link-time optimisation: ${lto_error}")
    endif()
  endif()
endif()
