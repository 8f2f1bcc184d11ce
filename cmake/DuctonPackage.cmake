# `cpack -G DEB` in the build folder makes the Debian package of everything installed.
set(CPACK_PACKAGE_NAME ducton)
set(CPACK_PACKAGE_VENDOR "The Ducton authors")
set(CPACK_PACKAGE_CONTACT "${DUCTON_PACKAGE_MAINTAINER}")
if(DUCTON_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DUCTON_HOMEPAGE}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design transmission-line loudspeaker enclosures")
set(CPACK_PACKAGE_DESCRIPTION
    "Ducton turns a driver's Thiele-Small data and a transmission-line pipe into an\n"
    "electrical analog, solves it at 136 frequencies and draws the response, cone\n"
    "excursion, impedance, group delay, cone and pipe outputs and throat impedance.\n"
    "ducton-batch does the same without a display, for scripts.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries from dpkg-shlibdeps, and what Qt loads without linking: its platform plugins.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")

# Licence text as a DEP-5 field's continuation lines: indented, blank lines as " .".
function(ducton_dep5_text text out)
  string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
  string(STRIP "${text}" text)
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The package's copyright file, from the licences kept beside what they cover.
function(ducton_write_copyright output)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE mit)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${mit}")
  set(DUCTON_COPYRIGHT "${CMAKE_MATCH_1}")
  string(FIND "${mit}" "Permission is hereby" from)
  string(SUBSTRING "${mit}" ${from} -1 mit)
  ducton_dep5_text("${mit}" DUCTON_EXPAT_TEXT)
  # The font's licence file starts with a note; its Copyright and License fields follow.
  file(READ ${PROJECT_SOURCE_DIR}/graph/fonts/LICENSE font)
  string(FIND "${font}" "\nCopyright: " from)
  string(SUBSTRING "${font}" ${from} -1 font)
  ducton_dep5_text("${font}" font)
  string(REGEX REPLACE "(^|\n) (Copyright|License): " "\\1\\2: " DUCTON_FONT_COPYRIGHT "${font}")
  set(DUCTON_COPYRIGHT_SOURCE "")
  if(DUCTON_HOMEPAGE)
    set(DUCTON_COPYRIGHT_SOURCE "\nSource: ${DUCTON_HOMEPAGE}")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/app/copyright.in ${output} @ONLY)
endfunction()
ducton_write_copyright(${PROJECT_BINARY_DIR}/copyright)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION share/doc/ducton)

include(CPack)
