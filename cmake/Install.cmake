# What `cmake --install` lays out. On Linux the XDG tree (the programs, the desktop entry,
# the icon theme sizes, the AppStream data, the manual pages, the licence); on Windows the
# flat folder of the zip (the two programs, their manuals as text, README.txt, LICENSE).
include(GNUInstallDirs)

set(zorbal_res ${PROJECT_SOURCE_DIR}/res)
set(zorbal_generated ${PROJECT_BINARY_DIR}/install-files)

if(WIN32)
  install(TARGETS zorbal zorbal-render RUNTIME DESTINATION .)
  # Notepad before Windows 10 takes a file without a byte order mark for the ANSI code
  # page, and wants CR LF; the text is kept in the source as plain UTF-8 lines.
  configure_file(${zorbal_res}/windows/README.txt.in ${zorbal_generated}/README.lf @ONLY)
  file(READ ${zorbal_generated}/README.lf readme)
  string(REPLACE "\n" "\r\n" readme "${readme}")
  string(ASCII 239 187 191 bom)
  file(WRITE ${zorbal_generated}/README.txt "${bom}${readme}")
  install(FILES ${zorbal_generated}/README.txt ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  # A zip has no man: the two manual pages go beside the programs as text, rendered by
  # groff as man shows them (no overstriking, no hyphenation), in README.txt's form.
  find_program(GROFF_PROGRAM groff REQUIRED)
  foreach(page zorbal zorbal-render)
    configure_file(${zorbal_res}/man/${page}.1.in ${zorbal_generated}/${page}.1 @ONLY)
    execute_process(COMMAND ${GROFF_PROGRAM} -k -Kutf8 -man -Tutf8 -P-cbou -rHY=0
        ${zorbal_generated}/${page}.1
      OUTPUT_VARIABLE manual COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" "\r\n" manual "${manual}")
    file(WRITE ${zorbal_generated}/${page}.txt "${bom}${manual}")
    install(FILES ${zorbal_generated}/${page}.txt DESTINATION .)
  endforeach()
  return()
endif()

# The documentation folder is the package's name, as Debian has it.
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/zorbal)

install(TARGETS zorbal zorbal-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry, the icon and the AppStream data are named by the desktop id, as the
# desktop finds them from the window's app id.
configure_file(${zorbal_res}/linux/zorbal.desktop.in ${zorbal_generated}/${ZORBAL_APP_ID}.desktop
  @ONLY)
install(FILES ${zorbal_generated}/${ZORBAL_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The sizes of the hicolor theme's folders; 20 and 40 are drawn for the Windows icon only.
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${zorbal_res}/icons/${size}x${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${ZORBAL_APP_ID}.png)
endforeach()
install(FILES ${zorbal_res}/zorbal.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${ZORBAL_APP_ID}.svg)

configure_file(${zorbal_res}/linux/zorbal.metainfo.xml.in
  ${zorbal_generated}/${ZORBAL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${zorbal_generated}/${ZORBAL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the package's changelog go compressed, without a time stamp in the
# gzip header, so that two builds of one version give the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed)
function(zorbal_compressed source name)
  configure_file(${source} ${zorbal_generated}/${name} @ONLY)
  add_custom_command(OUTPUT ${zorbal_generated}/${name}.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${zorbal_generated}/${name}
    DEPENDS ${zorbal_generated}/${name} VERBATIM)
  set(compressed ${compressed} ${zorbal_generated}/${name}.gz PARENT_SCOPE)
endfunction()
zorbal_compressed(${zorbal_res}/man/zorbal.1.in zorbal.1)
zorbal_compressed(${zorbal_res}/man/zorbal-render.1.in zorbal-render.1)
zorbal_compressed(${zorbal_res}/debian/changelog.in changelog.Debian)
add_custom_target(zorbal_install_files ALL DEPENDS ${compressed})

install(FILES ${zorbal_generated}/zorbal.1.gz ${zorbal_generated}/zorbal-render.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
configure_file(${zorbal_res}/debian/copyright.in ${zorbal_generated}/copyright @ONLY)
install(FILES ${zorbal_generated}/copyright ${zorbal_generated}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
