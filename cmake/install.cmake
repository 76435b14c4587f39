# Installs the program as a desktop application (executable, desktop entry, AppStream
# metadata, hicolor icons) and packages the installed tree as a Debian package:
# `cpack -G DEB` in the build folder writes breltozirfo_<version>_<arch>.deb.
include(GNUInstallDirs)

set(ZIRFO_APP_ID ch.brelto.zirfo)
set(ZIRFO_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(ZIRFO_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(TARGETS breltozirfo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZIRFO_DATA_DIR}/${ZIRFO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZIRFO_DATA_DIR}/${ZIRFO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The bundle icons, each under the size it is drawn at (128x128@2x is the 256-pixel one).
foreach(icon IN ITEMS "32x32.png:32x32" "128x128.png:128x128" "128x128@2x.png:256x256")
  string(REPLACE ":" ";" icon "${icon}")
  list(GET icon 0 icon_file)
  list(GET icon 1 icon_size)
  install(FILES ${PROJECT_SOURCE_DIR}/icons/${icon_file}
          DESTINATION ${ZIRFO_ICON_DIR}/${icon_size}/apps RENAME ${ZIRFO_APP_ID}.png)
endforeach()
install(FILES ${ZIRFO_DATA_DIR}/icons/${ZIRFO_APP_ID}.svg DESTINATION ${ZIRFO_ICON_DIR}/scalable/apps)

# The Debian package. dpkg-shlibdeps derives the dependencies from the libraries the
# executable links, so apt pulls in exactly what it needs. The icon cache and the desktop
# database are refreshed by the triggers of the packages that own them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME breltozirfo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR brelto)
set(CPACK_PACKAGE_CONTACT "brelto <breltozirfo@brelto.ch>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rule-of-three calculator")
set(CPACK_PACKAGE_DESCRIPTION
    "Type three of the four terms of A : B = C : D and the fourth appears while you type.\n\
One small window in six languages, with a dark and a light look.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://brelto.ch/breltozirfo)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
