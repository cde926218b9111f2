# The browser build (WebAssembly through emscripten): the game's libraries from src/ on the web
# sysroot that scripts/web/build-sysroot makes, the web entry point and the page. The desktop-only
# parts (server, generators, tests, benchmarks) are not part of it; the assets come from a desktop
# build's asset folder (GLYPHORA_WEB_ASSET_DIR), packed by scripts/web/pack-assets.

set(GLYPHORA_WEB_SYSROOT "" CACHE PATH "Folder printed by scripts/web/build-sysroot")
set(GLYPHORA_WEB_ASSET_DIR "" CACHE PATH "A desktop build's asset folder")
if(NOT IS_DIRECTORY "${GLYPHORA_WEB_SYSROOT}/include/SDL2")
  message(FATAL_ERROR "GLYPHORA_WEB_SYSROOT must name the folder printed by scripts/web/build-sysroot")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${GLYPHORA_WEB_SYSROOT}")
list(APPEND CMAKE_PREFIX_PATH "${GLYPHORA_WEB_SYSROOT}")

# Emscripten's libc++ names the coroutine types only under std::experimental.
target_include_directories(glyphora_options SYSTEM BEFORE INTERFACE ${PROJECT_SOURCE_DIR}/src/platform/web/compat)
target_compile_options(glyphora_options INTERFACE -Wno-deprecated-experimental-coroutine -Wno-gnu-zero-variadic-macro-arguments)
# The game catches exceptions in a few places (routines, script lines): keep them catchable.
# Routines resume one another by symmetric transfer, a tail call in WebAssembly.
target_compile_options(glyphora_options INTERFACE -fexceptions -mtail-call)
target_link_options(glyphora_options INTERFACE -fexceptions -mtail-call)

# The libraries under the names the desktop build's packages give them.
function(glyphora_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files "")
  foreach(lib IN LISTS ARG_LIBS)
    if(NOT EXISTS "${GLYPHORA_WEB_SYSROOT}/lib/lib${lib}.a")
      message(FATAL_ERROR "web sysroot: lib${lib}.a is missing")
    endif()
    list(APPEND files "${GLYPHORA_WEB_SYSROOT}/lib/lib${lib}.a")
  endforeach()
  target_include_directories(${name} INTERFACE "${GLYPHORA_WEB_SYSROOT}/include" "${GLYPHORA_WEB_SYSROOT}/include/SDL2")
  target_link_libraries(${name} INTERFACE ${files} ${ARG_LINK})
endfunction()

glyphora_web_library(SDL2::SDL2 LIBS SDL2)
glyphora_web_library(SDL2_image::SDL2_image LIBS SDL2_image png16 z)
glyphora_web_library(SDL2_ttf::SDL2_ttf LIBS SDL2_ttf harfbuzz freetype z)
glyphora_web_library(PkgConfig::SNDFILE LIBS sndfile vorbisenc vorbis FLAC opus ogg)
glyphora_web_library(SQLite::SQLite3 LIBS sqlite3)
glyphora_web_library(pugixml::pugixml LIBS pugixml)
glyphora_web_library(PkgConfig::QRENCODE LIBS qrencode)
glyphora_web_library(nlohmann_json::nlohmann_json)
glyphora_web_library(OpenAL::OpenAL LINK -lopenal)
glyphora_web_library(Threads::Threads)
# No curl in the browser: HTTP goes through the browser's fetch (src/platform/web).
glyphora_web_library(CURL::libcurl)

set(GLYPHORA_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)

add_subdirectory(src/platform)
add_subdirectory(src/engine)
add_subdirectory(src/services)
add_subdirectory(src/data)
add_subdirectory(src/board)
add_subdirectory(src/ui)
add_subdirectory(src/session)
add_subdirectory(src/analytics)

# The desktop HTTP client and the SQLite store (its retry thread) have no place here: the browser
# has fetch and its own store (src/platform/web).
get_target_property(glyphora_platform_sources glyphora_platform SOURCES)
list(FILTER glyphora_platform_sources EXCLUDE REGEX "(http/CurlHttpClient|prefs/SqlitePreferenceStore)\\.cpp$")
set_property(TARGET glyphora_platform PROPERTY SOURCES ${glyphora_platform_sources})

add_subdirectory(src/platform/web)
add_subdirectory(src/app/web)
