# Every text a translator touches is in po/, one file for each language that po/LINGUAS names:
# the desktop entry's and the metadata's, which msgfmt merges into them
# (cmake/desktop_metadata.cmake), and the page's and the host's, which the build compiles into
# what each carries (compile_translations() below). English is the language they are written
# in, in their sources. `cmake --build build --target update-translations` extracts every text
# into po/breltozirfo.pot again and merges it into every language's file, after an English text
# changed or a text was added.
find_program(MSGFMT msgfmt REQUIRED)
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGMERGE msgmerge REQUIRED)

set(PO_DIR ${PROJECT_SOURCE_DIR}/po)
file(STRINGS ${PO_DIR}/LINGUAS ZIRFO_TRANSLATIONS REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PO_DIR}/LINGUAS)
list(TRANSFORM ZIRFO_TRANSLATIONS REPLACE "(.+)" "${PO_DIR}/\\1.po" OUTPUT_VARIABLE ZIRFO_PO_FILES)

# The sources whose texts are translated, each text written as translated(language, "English").
set(ZIRFO_PAGE_TEXT_SOURCES page/src/labels.js)
set(ZIRFO_HOST_TEXT_SOURCES src/app/keyboard_shortcuts.cpp src/app/recovery_message.cpp)
set(ZIRFO_TEXT_KEYWORDS -k -ktranslated:2)

# Writes `output` (.json for the page, .cpp for the host) with every language's translation of
# the texts that `sources` (paths under the project's root) ask for.
function(compile_translations name sources output)
  set(template ${PROJECT_BINARY_DIR}/generated/${name}_texts.pot)
  list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE source_paths)
  add_custom_command(
    OUTPUT ${template}
    COMMAND ${XGETTEXT} --from-code=UTF-8 --force-po ${ZIRFO_TEXT_KEYWORDS} --output=${template} ${sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DEPENDS ${source_paths}
    COMMENT "Extracting the ${name}'s texts"
    VERBATIM)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${NODE_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/compile_translations.mjs ${PO_DIR} ${template} ${output}
    DEPENDS ${template} ${PO_DIR}/LINGUAS ${ZIRFO_PO_FILES} ${PROJECT_SOURCE_DIR}/tools/compile_translations.mjs
    COMMENT "Compiling the ${name}'s translations"
    VERBATIM)
endfunction()

set(merge_commands)
foreach(po_file IN LISTS ZIRFO_PO_FILES)
  list(APPEND merge_commands COMMAND ${MSGMERGE} --quiet --update --backup=none ${po_file} ${PO_DIR}/${PROJECT_NAME}.pot)
endforeach()
# The desktop entry's Name is the product's name in every language, so only the other keys
# are extracted from it; the metadata marks its untranslatable elements itself.
add_custom_target(update-translations
  COMMAND ${XGETTEXT} --from-code=UTF-8 --package-name=${PROJECT_NAME} --copyright-holder=brelto
          --msgid-bugs-address=${ZIRFO_MAINTAINER_EMAIL} --add-comments=Translators: ${ZIRFO_TEXT_KEYWORDS}
          -kGenericName -kComment -kKeywords --output=${PO_DIR}/${PROJECT_NAME}.pot
          data/${ZIRFO_APP_ID}.desktop.in data/${ZIRFO_APP_ID}.metainfo.xml.in ${ZIRFO_PAGE_TEXT_SOURCES}
          ${ZIRFO_HOST_TEXT_SOURCES}
  ${merge_commands}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Extracting the texts to translate into po/ and merging them into every language's file"
  VERBATIM)
