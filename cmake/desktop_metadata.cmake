# The desktop entry and the AppStream metadata as installed: msgfmt merges the translations
# of every language in po/LINGUAS into the templates in data/, and the metadata gets the
# release list of NEWS (cmake/release_notes.cmake). `cmake --build build --target
# update-translations` extracts the templates' texts into po/breltozirfo.pot again and merges
# them into every language's file, after an English text changed.
find_program(MSGFMT msgfmt REQUIRED)
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGMERGE msgmerge REQUIRED)

set(ZIRFO_APP_ID ch.brelto.zirfo)
set(PO_DIR ${PROJECT_SOURCE_DIR}/po)
set(DESKTOP_ENTRY_TEMPLATE ${PROJECT_SOURCE_DIR}/data/${ZIRFO_APP_ID}.desktop.in)
set(METAINFO_TEMPLATE ${PROJECT_SOURCE_DIR}/data/${ZIRFO_APP_ID}.metainfo.xml.in)
set(ZIRFO_DESKTOP_ENTRY ${PROJECT_BINARY_DIR}/data/${ZIRFO_APP_ID}.desktop)
set(ZIRFO_METAINFO ${PROJECT_BINARY_DIR}/data/${ZIRFO_APP_ID}.metainfo.xml)

file(STRINGS ${PO_DIR}/LINGUAS ZIRFO_TRANSLATIONS REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PO_DIR}/LINGUAS)
list(TRANSFORM ZIRFO_TRANSLATIONS REPLACE "(.+)" "${PO_DIR}/\\1.po" OUTPUT_VARIABLE po_files)

add_custom_command(
  OUTPUT ${ZIRFO_DESKTOP_ENTRY}
  COMMAND ${MSGFMT} --desktop --template=${DESKTOP_ENTRY_TEMPLATE} -d ${PO_DIR} --output-file=${ZIRFO_DESKTOP_ENTRY}
  DEPENDS ${DESKTOP_ENTRY_TEMPLATE} ${PO_DIR}/LINGUAS ${po_files}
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
  DEPENDS ${ZIRFO_METAINFO}.in ${PO_DIR}/LINGUAS ${po_files}
  COMMENT "Merging the translations into the AppStream metadata"
  VERBATIM)

add_custom_target(desktop_metadata ALL DEPENDS ${ZIRFO_DESKTOP_ENTRY} ${ZIRFO_METAINFO})

set(merge_commands)
foreach(po_file IN LISTS po_files)
  list(APPEND merge_commands COMMAND ${MSGMERGE} --quiet --update --backup=none ${po_file} ${PO_DIR}/${PROJECT_NAME}.pot)
endforeach()
# The desktop entry's Name is the product's name in every language, so only the other keys
# are extracted from it; the metadata marks its untranslatable elements itself.
add_custom_target(update-translations
  COMMAND ${XGETTEXT} --from-code=UTF-8 --package-name=${PROJECT_NAME} --copyright-holder=brelto
          --msgid-bugs-address=${ZIRFO_MAINTAINER_EMAIL} --add-comments=Translators: -k -kGenericName -kComment
          -kKeywords --output=${PO_DIR}/${PROJECT_NAME}.pot data/${ZIRFO_APP_ID}.desktop.in
          data/${ZIRFO_APP_ID}.metainfo.xml.in
  ${merge_commands}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Extracting the texts to translate into po/ and merging them into every language's file"
  VERBATIM)
