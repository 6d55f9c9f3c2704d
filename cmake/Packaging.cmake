# Desktop integration: the launcher entry and its icon, scalable and at the sizes drawn for it.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/trevallonix-shredder.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/Resources/icons-src/trevallonix-shredder.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/Resources/trevallonix-shredder-48.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        RENAME trevallonix-shredder.png)
install(FILES ${CMAKE_SOURCE_DIR}/Resources/trevallonix-shredder.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
