# ducton_write_metainfo(TEMPLATE OUTPUT): the AppStream metainfo with DUCTON_APPSTREAM_ID,
# PROJECT_VERSION and DUCTON_RELEASE_DATE filled in, and the home page and screenshot elements
# only where DUCTON_HOMEPAGE and DUCTON_SCREENSHOT_URL are set.
# As a script (cmake -DTEMPLATE=... -DOUTPUT=... -D<those variables> -P this file), the tests
# write it for settings of their own.
function(ducton_write_metainfo template output)
  set(DUCTON_METAINFO_HOMEPAGE "")
  if(DUCTON_HOMEPAGE)
    string(REPLACE "&" "&amp;" url "${DUCTON_HOMEPAGE}")
    set(DUCTON_METAINFO_HOMEPAGE "  <url type=\"homepage\">${url}</url>\n")
  endif()
  set(DUCTON_METAINFO_SCREENSHOTS "")
  if(DUCTON_SCREENSHOT_URL)
    string(REPLACE "&" "&amp;" url "${DUCTON_SCREENSHOT_URL}")
    string(CONCAT DUCTON_METAINFO_SCREENSHOTS
      "  <screenshots>\n"
      "    <screenshot type=\"default\">\n"
      "      <caption>The main window after Response, Impedance and Excursion</caption>\n"
      "      <image>${url}</image>\n"
      "    </screenshot>\n"
      "  </screenshots>\n")
  endif()
  configure_file(${template} ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  ducton_write_metainfo(${TEMPLATE} ${OUTPUT})
endif()
