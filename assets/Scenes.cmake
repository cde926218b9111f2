# Scene layout files: assets/Scenes/*.json → <asset folder>/Scenes/.
file(GLOB GLYPHORA_SCENE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Scenes/*.json)
set(GLYPHORA_SCENE_OUTPUTS)
foreach(scene ${GLYPHORA_SCENE_FILES})
  get_filename_component(scene_name ${scene} NAME)
  set(output ${GLYPHORA_ASSET_DIR}/Scenes/${scene_name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${scene} ${output}
    DEPENDS ${scene}
    COMMENT "Copying scene ${scene_name}")
  list(APPEND GLYPHORA_SCENE_OUTPUTS ${output})
endforeach()
add_custom_target(scene_layouts ALL DEPENDS ${GLYPHORA_SCENE_OUTPUTS})
