# Fonts of the fourteen interface languages, copied at configure time from the system's fonts
# into <asset folder>/Font/<Name>.<ext> (and the built-in "Arial.ttf" into the folder's top), so
# the "Font/..." resources are self-contained. A font collection's face index goes beside it in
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
  configure_file(${source} ${GLYPHORA_ASSET_DIR}/${resource} COPYONLY)
  if(NOT face EQUAL -1)
    string(REGEX REPLACE "\\.[^./]+$" ".meta.json" meta ${GLYPHORA_ASSET_DIR}/${resource})
    glyphora_write_if_changed(${meta} "{\"face\": ${face}}\n")
  endif()
endforeach()
