# CPack: scripts/make-packages (`make package`) runs it in the release tree (the Debian
# package) and in the cross tree (the Windows zip), and makensis on the cross tree's
# installed files (the Windows installer); all land in build/packages/.
set(CPACK_PACKAGE_NAME zorbal)
set(CPACK_PACKAGE_VENDOR "The Zorbal developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "printable A4 title page of a report")
set(CPACK_PACKAGE_CONTACT "${ZORBAL_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build/packages)
set(CPACK_STRIP_FILES ON)
# Every file and folder of a package carries SOURCE_DATE_EPOCH as its time, so that two
# builds of one commit give the same bytes (scripts/make-packages sets it).
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/SourceDate.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME zorbal-${PROJECT_VERSION}-win32)
  # One folder inside the zip, so that unpacking never scatters files.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  # The installer's script, with the version; makensis reads the files from the
  # installed tree that the zip holds too.
  set(ZORBAL_RES_DIR ${PROJECT_SOURCE_DIR}/res)
  configure_file(${PROJECT_SOURCE_DIR}/res/windows/installer.nsi.in
    ${PROJECT_BINARY_DIR}/installer/zorbal.nsi @ONLY)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZORBAL_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The long description, in a file of its own so that the manual's test can read it too.
  file(READ ${PROJECT_SOURCE_DIR}/res/debian/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
  string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/res/debian/description)
  # The libraries come from dpkg-shlibdeps. Qt loads its platform plug-ins (X11 and
  # Wayland) and its translations at run time, so no linker sees them: they are named here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, qt6-translations-l10n, xdg-utils")
  # The browser that shows the page and the fonts that the page names.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "chromium, fonts-liberation")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
