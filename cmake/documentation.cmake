# The manual page breltozirfo(1), built from its scdoc source in docs/, and the Debian
# changelog from NEWS (cmake/release_notes.cmake), both compressed as Debian installs them
# (gzip -9, without a name or time stamp). Both are dated by the newest release, never by the
# time of the build.
find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)

set(MANUAL_SOURCE ${PROJECT_BINARY_DIR}/doc/breltozirfo.1.scd)
set(ZIRFO_MANUAL_PAGE ${PROJECT_BINARY_DIR}/doc/breltozirfo.1.gz)
configure_file(${PROJECT_SOURCE_DIR}/docs/breltozirfo.1.scd ${MANUAL_SOURCE} @ONLY)
add_custom_command(
  OUTPUT ${ZIRFO_MANUAL_PAGE}
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZIRFO_RELEASE_EPOCH}
          sh -c "\"$0\" < \"$1\" > \"$2\"" ${SCDOC} ${MANUAL_SOURCE} ${PROJECT_BINARY_DIR}/doc/breltozirfo.1
  COMMAND ${GZIP} -9 --no-name --force ${PROJECT_BINARY_DIR}/doc/breltozirfo.1
  DEPENDS ${MANUAL_SOURCE}
  COMMENT "Building the manual page"
  VERBATIM)

add_custom_command(
  OUTPUT ${ZIRFO_CHANGELOG}.gz
  COMMAND ${GZIP} -9 --no-name --force --keep ${ZIRFO_CHANGELOG}
  DEPENDS ${ZIRFO_CHANGELOG}
  COMMENT "Compressing the changelog"
  VERBATIM)

add_custom_target(documentation ALL DEPENDS ${ZIRFO_MANUAL_PAGE} ${ZIRFO_CHANGELOG}.gz)
