# ducton_compressed_file(SOURCE.in DESTINATION): the file with its @VARIABLES@ filled in,
# compressed as Debian wants manual pages and changelogs, and installed.
function(ducton_compressed_file source destination)
  get_filename_component(name ${source} NAME_WLE)
  set(plain ${CMAKE_CURRENT_BINARY_DIR}/${name})
  configure_file(${source} ${plain} @ONLY)
  add_custom_command(OUTPUT ${plain}.gz COMMAND gzip -9nkf ${plain} DEPENDS ${plain} VERBATIM)
  add_custom_target(gzip_${name} ALL DEPENDS ${plain}.gz)
  install(FILES ${plain}.gz DESTINATION ${destination})
endfunction()

# ducton_man_page(NAME.1.in): a page of section 1.
function(ducton_man_page source)
  ducton_compressed_file(${source} share/man/man1)
endfunction()
