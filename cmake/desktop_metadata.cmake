# The desktop entry and the AppStream metadata as installed: msgfmt merges the translations
# of every language in po/LINGUAS (cmake/translations.cmake) into the templates in data/, and
# the metadata gets the release list of NEWS (cmake/release_notes.cmake).
set(DESKTOP_ENTRY_TEMPLATE ${PROJECT_SOURCE_DIR}/data/${ZIRFO_APP_ID}.desktop.in)
set(METAINFO_TEMPLATE ${PROJECT_SOURCE_DIR}/data/${ZIRFO_APP_ID}.metainfo.xml.in)
set(ZIRFO_DESKTOP_ENTRY ${PROJECT_BINARY_DIR}/data/${ZIRFO_APP_ID}.desktop)
set(ZIRFO_METAINFO ${PROJECT_BINARY_DIR}/data/${ZIRFO_APP_ID}.metainfo.xml)

add_custom_command(
  OUTPUT ${ZIRFO_DESKTOP_ENTRY}
  COMMAND ${MSGFMT} --desktop --template=${DESKTOP_ENTRY_TEMPLATE} -d ${PO_DIR} --output-file=${ZIRFO_DESKTOP_ENTRY}
  DEPENDS ${DESKTOP_ENTRY_TEMPLATE} ${PO_DIR}/LINGUAS ${ZIRFO_PO_FILES}
  COMMENT "Merging the translations into the desktop entry"
  VERBATIM)

# The release list goes in first, and for Debian 12 the developer in the form its AppStream
# (0.16) knows: <developer_name>, which AppStream 1.0 (Debian 13) deprecates for the
# template's <developer>, a tag 0.16 does not know. The template's name does not end in
# .metainfo.xml, so the XML language is named for msgfmt to find its translation rules.
file(READ ${METAINFO_TEMPLATE} metainfo)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${METAINFO_TEMPLATE})
if(ZIRFO_DEBIAN_RELEASE AND ZIRFO_DEBIAN_RELEASE LESS 13)
  string(REGEX REPLACE "<developer id=\"[^\"]*\">[ \n]*<name([^>]*)>([^<]*)</name>[ \n]*</developer>"
                       "<developer_name\\1>\\2</developer_name>" metainfo "${metainfo}")
endif()
file(CONFIGURE OUTPUT ${ZIRFO_METAINFO}.in CONTENT "${metainfo}" @ONLY)
add_custom_command(
  OUTPUT ${ZIRFO_METAINFO}
  COMMAND ${MSGFMT} --xml --language=MetaInfo --template=${ZIRFO_METAINFO}.in -d ${PO_DIR}
          --output-file=${ZIRFO_METAINFO}
  DEPENDS ${ZIRFO_METAINFO}.in ${PO_DIR}/LINGUAS ${ZIRFO_PO_FILES}
  COMMENT "Merging the translations into the AppStream metadata"
  VERBATIM)

add_custom_target(desktop_metadata ALL DEPENDS ${ZIRFO_DESKTOP_ENTRY} ${ZIRFO_METAINFO})
