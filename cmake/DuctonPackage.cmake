# `cpack -G DEB` in the build folder makes the Debian package of everything installed.
set(CPACK_PACKAGE_NAME ducton)
set(CPACK_PACKAGE_VENDOR "The Ducton developers")
set(CPACK_PACKAGE_CONTACT "The Ducton developers <ducton@example.org>")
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
include(CPack)
