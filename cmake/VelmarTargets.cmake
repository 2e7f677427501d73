# Shared compile settings and helpers for libraries, tests and benchmarks.

add_library(velmar_options INTERFACE)
target_compile_options(velmar_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(VELMAR_WERROR)
  target_compile_options(velmar_options INTERFACE -Werror)
endif()
if(VELMAR_SANITIZE)
  target_compile_options(velmar_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Position-dependent test executables: a sanitizer build links the whole chain
  # into every test binary, and its dynamic relocations alone took a third of each.
  target_link_options(velmar_options INTERFACE -fsanitize=address,undefined -no-pie)
endif()
if(VELMAR_TSAN)
  target_compile_options(velmar_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(velmar_options INTERFACE -fsanitize=thread)
endif()
target_include_directories(velmar_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
# SDL's and GoogleTest's flags define these for every target that uses them;
# defined for all, the shared precompiled headers below fit every target.
target_compile_definitions(velmar_options INTERFACE _REENTRANT GTEST_HAS_PTHREAD=1)
include(CheckLinkerFlag)
# Every test binary links the whole chain with its debug information: lld links
# them several times faster than the default linker.
check_linker_flag(CXX "-fuse-ld=lld" VELMAR_LINKER_LLD)
if(VELMAR_LINKER_LLD)
  target_link_options(velmar_options INTERFACE "-fuse-ld=lld")
endif()
# Compressed, a sanitizer build's debug information takes a fraction of the disk
# and still symbolises.
check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" VELMAR_LINKER_COMPRESSES_DEBUG)
if(VELMAR_LINKER_COMPRESSES_DEBUG)
  target_link_options(velmar_options INTERFACE "-Wl,--compress-debug-sections=zlib")
endif()

# The standard headers most files include, parsed once rather than once per
# file. A sanitizer build's precompiled header is over 100 MB, so every library
# shares one and every test binary another, instead of one per target.
option(VELMAR_PCH "Precompile the common standard headers" ON)
set(VELMAR_PCH_HEADERS <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <filesystem> <functional> <map>
    <memory> <mutex> <optional> <stdexcept> <string> <string_view> <thread> <utility> <vector>)
set(VELMAR_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)
# A target whose flags the shared header does not fit (a package's feature
# macros, say) quietly parses the headers itself instead of failing the build.
set(CMAKE_PCH_WARN_INVALID OFF)
function(velmar_precompile target kind)
  if(NOT VELMAR_PCH)
    return()
  endif()
  set(owner velmar_pch_${kind})
  if(NOT TARGET ${owner})
    set(source ${CMAKE_BINARY_DIR}/${owner}.cpp)
    file(WRITE ${source} "namespace { [[maybe_unused]] int ${owner}_unit; }\n")
    add_library(${owner} OBJECT ${source})
    target_link_libraries(${owner} PRIVATE velmar_options)
    if(kind STREQUAL "tests")
      target_link_libraries(${owner} PRIVATE GTest::gtest GTest::gmock)
      target_precompile_headers(${owner} PRIVATE ${VELMAR_PCH_HEADERS} ${VELMAR_PCH_TEST_HEADERS})
    else()
      target_precompile_headers(${owner} PRIVATE ${VELMAR_PCH_HEADERS})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# velmar_add_library(<name> DEPS <targets...>)
# A static library of every .cpp in the calling folder and its sub-folders.
function(velmar_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A layer that has no code yet still links.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${placeholder} "namespace { [[maybe_unused]] int ${name}_empty; }\n")
    set(sources ${placeholder})
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC velmar_options ${ARG_DEPS})
  velmar_precompile(${name} libraries)
endfunction()

# velmar_add_test(<name> [LABELS <labels...>] DEPS <targets...>)
# One GoogleTest binary of every .cpp in the calling folder and its sub-folders,
# except a sub-folder with a CMakeLists.txt of its own (a binary of its own).
function(velmar_add_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS;PROPERTIES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt)
  list(REMOVE_ITEM nested_lists ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt)
  foreach(nested ${nested_lists})
    cmake_path(GET nested PARENT_PATH nested_dir)
    foreach(source ${sources})
      cmake_path(IS_PREFIX nested_dir ${source} inside)
      if(inside)
        list(REMOVE_ITEM sources ${source})
      endif()
    endforeach()
  endforeach()
  if(NOT sources)
    # A test folder whose sources are not written yet still configures.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${placeholder} "namespace { [[maybe_unused]] int ${name}_empty; }\n")
    set(sources ${placeholder})
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE velmar_options velmar_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  velmar_precompile(${name} tests)
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${labels}" ${ARG_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
endfunction()

# velmar_add_benchmark(<name> DEPS <targets...>)
function(velmar_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE velmar_options ${ARG_DEPS} benchmark::benchmark)
endfunction()

# velmar_add_fuzzer(<name> SOURCES <file> DEPS <targets...>)
function(velmar_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE velmar_options ${ARG_DEPS})
endfunction()
