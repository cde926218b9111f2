# Warnings, sanitizers and the helpers every folder uses to declare its targets.
option(GLYPHORA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(glyphora_options INTERFACE)
target_compile_options(glyphora_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
target_include_directories(glyphora_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(GLYPHORA_SANITIZE)
  target_compile_options(glyphora_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(glyphora_options INTERFACE -fsanitize=address,undefined)
endif()

# glyphora_library(name SOURCES ... DEPS ...): one static library per source folder.
function(glyphora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC glyphora_options ${ARG_DEPS})
endfunction()

# glyphora_tests(name SOURCES ... DEPS ...): one GoogleTest program per tested folder, run by CTest
# from the build folder so tests find the built assets.
function(glyphora_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE glyphora_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    GLYPHORA_ASSET_DIR="${GLYPHORA_ASSET_DIR}"
    GLYPHORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GLYPHORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# glyphora_benchmark(name SOURCES ... DEPS ...)
function(glyphora_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE glyphora_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE GLYPHORA_ASSET_DIR="${GLYPHORA_ASSET_DIR}")
endfunction()
