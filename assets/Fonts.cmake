# Fonts of the fourteen interface languages, taken from the system's fonts into
# <asset folder>/Font/<Name>.<ext> (and the built-in "Arial.ttf" into the folder's top), so the
# "Font/..." resources are self-contained.
#
# Faces of the large CJK collections are cut down at build time (hb-subset) to the characters the
# game can show: those of the string tables, the layouts and FontExtraCharacters.txt. Each becomes
# a single-face font of a few hundred kilobytes instead of a 20 MB collection per entry; the
# outlines, metrics and layout tables of the kept glyphs are unchanged, so text looks the same.
# Without hb-subset the collection is copied whole and its face index goes beside it in
# <Name>.meta.json as {"face": n}, which the engine's font loader reads.
#
# Each entry: resource file (under the asset folder) | file under the system fonts folder |
# fontconfig pattern used when that file is not there | face index (-1: not a collection).
set(GLYPHORA_FONTS
  "Font/Roboto-Bold.ttf|truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf|Roboto:style=Bold|-1"
  "Font/Roboto-Light.ttf|truetype/roboto/unhinted/RobotoTTF/Roboto-Light.ttf|Roboto:style=Light|-1"
  "Font/NanumSquareEB.ttf|truetype/nanum/NanumSquareEB.ttf|NanumSquare:style=ExtraBold|-1"
  "Font/NanumSquareB.ttf|truetype/nanum/NanumSquareB.ttf|NanumSquare:style=Bold|-1"
  "Font/NotoSansJP-Bold.ttc|opentype/noto/NotoSansCJK-Bold.ttc|Noto Sans CJK JP:style=Bold|0"
  # Japanese light labels and the two Chinese scripts take their own faces of the CJK collections
  # (face 0 Japanese, 2 Simplified, 3 Traditional Chinese), so their Han characters have the local forms.
  "Font/NotoSansJP-Regular.ttc|opentype/noto/NotoSansCJK-Regular.ttc|Noto Sans CJK JP:style=Regular|0"
  "Font/NotoSansSC-Bold.ttc|opentype/noto/NotoSansCJK-Bold.ttc|Noto Sans CJK SC:style=Bold|2"
  "Font/NotoSansTC-Bold.ttc|opentype/noto/NotoSansCJK-Bold.ttc|Noto Sans CJK TC:style=Bold|3"
  "Font/NotoSansTC-Regular.ttc|opentype/noto/NotoSansCJK-Regular.ttc|Noto Sans CJK TC:style=Regular|3"
  "Font/NotoSansThai-Bold.ttf|truetype/noto/NotoSansThai-Bold.ttf|Noto Sans Thai:style=Bold|-1"
  "Font/NotoSansThai-Regular.ttf|truetype/noto/NotoSansThai-Regular.ttf|Noto Sans Thai:style=Regular|-1"
  # The built-in font also draws the two Chinese tables and the light Japanese labels: Noto Sans
  # CJK covers Latin, Cyrillic, Vietnamese, Hangul, kana and Han. Face 2 is its Simplified
  # Chinese face.
  "Arial.ttf|opentype/noto/NotoSansCJK-Regular.ttc|Noto Sans CJK SC:style=Regular|2"
)
set(GLYPHORA_SYSTEM_FONT_DIR /usr/share/fonts CACHE PATH "Folder of the system's font files")
find_program(GLYPHORA_FC_LIST fc-list)

# Writes `content` to `file` only when it differs, so an unchanged configure touches nothing.
function(glyphora_write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} current)
    if(current STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()

find_program(GLYPHORA_HB_SUBSET hb-subset)
if(NOT GLYPHORA_HB_SUBSET)
  message(WARNING "hb-subset not found (install it with scripts/setup): the CJK font collections are copied whole")
endif()

# The text every subset must draw: the string tables, the layouts and the extra characters.
file(GLOB GLYPHORA_FONT_TEXT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/LocalizationXML/*.xml
  ${CMAKE_CURRENT_SOURCE_DIR}/Prefabs/*/*.json
  ${CMAKE_CURRENT_SOURCE_DIR}/Scenes/*.json)
list(APPEND GLYPHORA_FONT_TEXT_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FontExtraCharacters.txt)
set(GLYPHORA_FONT_TEXT ${CMAKE_CURRENT_BINARY_DIR}/font-text.txt)
add_custom_command(OUTPUT ${GLYPHORA_FONT_TEXT}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${GLYPHORA_FONT_TEXT} "-DINPUTS=${GLYPHORA_FONT_TEXT_SOURCES}"
          -P ${PROJECT_SOURCE_DIR}/cmake/ConcatenateFiles.cmake
  DEPENDS ${GLYPHORA_FONT_TEXT_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/ConcatenateFiles.cmake
  COMMENT "Collecting the characters the fonts must draw"
  VERBATIM)
set(GLYPHORA_SUBSET_FONTS)

foreach(entry ${GLYPHORA_FONTS})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 resource)
  list(GET fields 1 systemFile)
  list(GET fields 2 pattern)
  list(GET fields 3 face)
  set(source ${GLYPHORA_SYSTEM_FONT_DIR}/${systemFile})
  if(NOT EXISTS ${source} AND GLYPHORA_FC_LIST)
    # fc-list prints only fonts that match the pattern (unlike fc-match, which always answers).
    execute_process(COMMAND ${GLYPHORA_FC_LIST} "${pattern}" file
      OUTPUT_VARIABLE matches OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE "\n" ";" matches "${matches}")
    list(LENGTH matches count)
    if(count GREATER 0)
      list(GET matches 0 first)
      string(REGEX REPLACE ":[ \t]*$" "" first "${first}")
      set(source ${first})
    endif()
  endif()
  if(NOT EXISTS ${source})
    message(WARNING "Font for \"${resource}\" not found (${systemFile}, \"${pattern}\"); install it with scripts/setup. "
                    "Labels in that font will show nothing.")
    continue()
  endif()
  string(REGEX REPLACE "\\.[^./]+$" ".meta.json" meta ${GLYPHORA_ASSET_DIR}/${resource})
  if(NOT face EQUAL -1 AND GLYPHORA_HB_SUBSET)
    # One face of the collection, cut down to the game's characters: a font of one face (0).
    string(REGEX REPLACE "\\.ttc$" ".otf" output ${resource})
    if(NOT output STREQUAL resource)
      file(REMOVE ${GLYPHORA_ASSET_DIR}/${resource})  # the whole collection an earlier build copied
    endif()
    add_custom_command(OUTPUT ${GLYPHORA_ASSET_DIR}/${output}
      COMMAND ${GLYPHORA_HB_SUBSET} --font-file=${source} --face-index=${face} --layout-features=* --text-file=${GLYPHORA_FONT_TEXT}
              --output-file=${GLYPHORA_ASSET_DIR}/${output}
      DEPENDS ${source} ${GLYPHORA_FONT_TEXT}
      COMMENT "Cutting ${resource} down to the game's characters"
      VERBATIM)
    list(APPEND GLYPHORA_SUBSET_FONTS ${GLYPHORA_ASSET_DIR}/${output})
    glyphora_write_if_changed(${meta} "{\"face\": 0}\n")
    continue()
  endif()
  configure_file(${source} ${GLYPHORA_ASSET_DIR}/${resource} COPYONLY)
  if(NOT face EQUAL -1)
    glyphora_write_if_changed(${meta} "{\"face\": ${face}}\n")
  endif()
endforeach()
add_custom_target(subset_fonts ALL DEPENDS ${GLYPHORA_SUBSET_FONTS})
