# Installs the program as a desktop application (executable, desktop entry, AppStream
# metadata, hicolor icons, manual page, copyright and changelog) and packages the installed
# tree as a Debian package:
# `cpack -G DEB` in the build folder writes breltozirfo_<version>-<revision>_<arch>.deb, its
# revision naming the Debian release it is built for (cmake/debian_release.cmake).
include(GNUInstallDirs)

set(HICOLOR_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(TARGETS breltozirfo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install drops the .comment section as well, as Debian's own strip step does:
# it holds only the compiler's version, from every object the linker took in.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/breltozirfo\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${ZIRFO_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZIRFO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZIRFO_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# With a Debian revision in its version the package is not a native one, so its changelog is
# changelog.Debian.gz (cmake/release_notes.cmake).
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${ZIRFO_CHANGELOG}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The bundle PNGs, each under the size it is drawn at, the application icon they are rendered
# from as the scalable icon, and the symbolic icon.
foreach(png IN LISTS ZIRFO_BUNDLE_PNGS)
  string(REPLACE ":" ";" png "${png}")
  list(GET png 0 file)
  list(GET png 1 size)
  install(FILES ${ZIRFO_ICON_DIR}/${file} DESTINATION ${HICOLOR_DIR}/${size}x${size}/apps RENAME ${ZIRFO_APP_ID}.png)
endforeach()
install(FILES ${ZIRFO_APP_ICON_SVG} DESTINATION ${HICOLOR_DIR}/scalable/apps)
install(FILES ${ZIRFO_SYMBOLIC_ICON_SVG} DESTINATION ${HICOLOR_DIR}/symbolic/apps)

# The Debian package. dpkg-shlibdeps derives the dependencies from the libraries the
# executable links, so apt pulls in exactly what it needs. The icon cache and the desktop
# database are refreshed by the triggers of the packages that own them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME breltozirfo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZIRFO_PACKAGE_REVISION})
set(CPACK_PACKAGE_VENDOR brelto)
set(CPACK_PACKAGE_CONTACT ${ZIRFO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for the rule of three")
# Lines of at most 80 characters, as Debian wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "breltoZIRFO solves a proportion A : B = C : D: type three of the four terms\n\
and the fourth appears while you type. It opens one small window, speaks\n\
English, German, French, Italian, Romansh and Romanian, and has a dark and a\n\
light look; it remembers both choices.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://brelto.ch/breltozirfo)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The footer link opens the product page through the desktop's opener (xdg-open); a minimal
# system has none, and the program then says on standard error what to install.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
