# What makes the installed window a desktop program: its entry in the
# application list (and in "Open With" for the formats it reads), its icon,
# its AppStream metainfo and its manual page.
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)

# On the PATH, not a full path, so that the entry works wherever a package
# puts the prefix.
set(DOTSMITH_BINARY dotsmith)
configure_file(${packaging}/dotsmith.desktop.in ${generated}/dotsmith.desktop @ONLY)
configure_file(${packaging}/dotsmith.metainfo.xml.in ${generated}/${DOTSMITH_APP_ID}.metainfo.xml @ONLY)

install(FILES ${generated}/dotsmith.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/dotsmith.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${generated}/${DOTSMITH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
dotsmith_man_page_from_template(${packaging}/dotsmith.1.in)
