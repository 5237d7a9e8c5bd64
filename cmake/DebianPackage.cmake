# cpack -G DEB: a Debian package named and versioned from the project, its
# dependencies read from the shared libraries the programs link.
set(CPACK_GENERATOR DEB)
string(TOLOWER ${PROJECT_NAME} CPACK_PACKAGE_NAME)
set(CPACK_PACKAGE_VENDOR ${PROJECT_NAME})
set(CPACK_PACKAGE_CONTACT "${DOTSMITH_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
Dotsmith works on one picture at a time: create a blank painting or open
one of many raster formats, draw on it with about a hundred tools in
colours from a colour map, preview effects and generated backdrops before
taking them in, resize, flip, rotate, print, and save as BMP, GIF or PNG.
dotsmith-cli does batch work on the same engine: converting pictures,
running effects and the resampler, generating backdrops and replaying
drawing gestures from a script.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DOTSMITH_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(DOTSMITH_UI)
  # Qt loads the windowing system's plugin at run time, which no linked library names.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, adwaita-icon-theme, fonts-dejavu-core")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
