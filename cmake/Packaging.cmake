# Desktop integration: the launcher entry, its icon, and the link that puts the bundled
# executable on the PATH.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/trevallonix-shredder.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(EXISTS ${CMAKE_SOURCE_DIR}/Resources/trevallonix-shredder.png)
    install(FILES ${CMAKE_SOURCE_DIR}/Resources/trevallonix-shredder.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
endif()
install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/trevallonix-shredder\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"../${TREVALLONIX_BUNDLE_DIR}/bin/trevallonix-shredder\" \"\${link}\" SYMBOLIC)
")
