# String tables: assets/LocalizationXML/*.xml → <asset folder>/LocalizationXML/, copied whenever
# a table changes (added tables are picked up through the glob).
file(GLOB GLYPHORA_STRING_TABLES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/LocalizationXML/*.xml)
set(GLYPHORA_STRING_TABLE_OUTPUTS)
foreach(table ${GLYPHORA_STRING_TABLES})
  get_filename_component(table_name ${table} NAME)
  set(output ${GLYPHORA_ASSET_DIR}/LocalizationXML/${table_name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${table} ${output}
    DEPENDS ${table}
    COMMENT "Copying string table ${table_name}")
  list(APPEND GLYPHORA_STRING_TABLE_OUTPUTS ${output})
endforeach()
add_custom_target(string_tables ALL DEPENDS ${GLYPHORA_STRING_TABLE_OUTPUTS})
