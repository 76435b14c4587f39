# Reads the release notes in NEWS: every release begins with a line "VERSION (YYYY-MM-DD)"
# and the lines under it are its notes, newest release first. The newest must carry this
# project's version. From them come the Debian changelog (written to
# ${ZIRFO_CHANGELOG}, compressed at build time; every release in it as packaged for this
# build's Debian release, cmake/debian_release.cmake), the AppStream release list
# (ZIRFO_APPSTREAM_RELEASES: every release with its notes as a list, which stay in English as
# NEWS has them) and the newest release's date as seconds since 1970 (ZIRFO_RELEASE_EPOCH),
# which dates generated files so that every build writes the same bytes.
set(ZIRFO_NEWS ${PROJECT_SOURCE_DIR}/NEWS)
set(ZIRFO_CHANGELOG ${PROJECT_BINARY_DIR}/doc/changelog.Debian)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZIRFO_NEWS})
file(STRINGS ${ZIRFO_NEWS} news_lines ENCODING UTF-8)
set(releases)
set(changelog "")
set(ZIRFO_APPSTREAM_RELEASES "")
set(notes "")
set(note "")
set(appstream_notes "")

# Ends the note being read: it becomes one item of its release's AppStream list, its lines
# joined and the characters that XML reserves escaped.
macro(close_note)
  if(NOT note STREQUAL "")
    string(REPLACE "&" "&amp;" note "${note}")
    string(REPLACE "<" "&lt;" note "${note}")
    string(REPLACE ">" "&gt;" note "${note}")
    string(APPEND appstream_notes "          <li>${note}</li>\n")
    set(note "")
  endif()
endmacro()

# Ends the release being read: its notes become one changelog entry and one AppStream release.
macro(close_release)
  close_note()
  if(release_version AND appstream_notes STREQUAL "")
    string(APPEND ZIRFO_APPSTREAM_RELEASES "    <release version=\"${release_version}\" date=\"${release_date}\"/>\n")
  elseif(release_version)
    string(APPEND ZIRFO_APPSTREAM_RELEASES
           "    <release version=\"${release_version}\" date=\"${release_date}\">\n"
           "      <description translate=\"no\">\n        <ul>\n${appstream_notes}        </ul>\n      </description>\n"
           "    </release>\n")
  endif()
  if(release_version)
    string(REGEX REPLACE "\n+$" "" notes "${notes}")
    execute_process(COMMAND date --utc --rfc-email --date=${release_date}
                    OUTPUT_VARIABLE rfc_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND changelog "${PROJECT_NAME} (${release_version}-${ZIRFO_PACKAGE_REVISION}) ${ZIRFO_DEBIAN_SUITE}; "
                            "urgency=medium\n\n${notes}\n\n"
                            " -- ${ZIRFO_MAINTAINER}  ${rfc_date}\n\n")
  endif()
endmacro()

foreach(line IN LISTS news_lines)
  if(line MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
    # Taken before the previous release is closed, whose regular expressions reset the matches.
    set(heading_version ${CMAKE_MATCH_1})
    set(heading_date ${CMAKE_MATCH_2})
    close_release()
    set(release_version ${heading_version})
    set(release_date ${heading_date})
    if(NOT releases)
      set(newest_release ${release_version})
      set(newest_date ${release_date})
    endif()
    list(APPEND releases ${release_version})
    set(notes "")
    set(appstream_notes "")
  elseif(release_version AND (notes OR line))
    if(line MATCHES "^- (.*)")
      close_note()
      set(note "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  +([^ ].*)" AND NOT note STREQUAL "")
      string(APPEND note " ${CMAKE_MATCH_1}")
    elseif(line)
      message(FATAL_ERROR "NEWS, release ${release_version}: the line \"${line}\" is neither the start of a note "
                          "(\"- \") nor its continuation (indented by two spaces)")
    endif()
    # A note begins with "- " and continues indented by two spaces; in the changelog it
    # becomes an asterisk item.
    string(REGEX REPLACE "^- " "  * " line "${line}")
    string(REGEX REPLACE "^  ([^ *])" "    \\1" line "${line}")
    string(APPEND notes "${line}\n")
  endif()
endforeach()
close_release()

if(NOT releases)
  message(FATAL_ERROR "NEWS names no release")
elseif(NOT newest_release STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "NEWS begins with release ${newest_release}, but the project version is ${PROJECT_VERSION}: "
                      "add the new release's notes to NEWS")
endif()
string(REGEX REPLACE "\n$" "" ZIRFO_APPSTREAM_RELEASES "${ZIRFO_APPSTREAM_RELEASES}")
string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
execute_process(COMMAND date --utc +%s --date=${newest_date}
                OUTPUT_VARIABLE ZIRFO_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# Rewritten only when it changes, so that an unchanged NEWS rebuilds nothing.
file(WRITE ${ZIRFO_CHANGELOG}.new "${changelog}")
configure_file(${ZIRFO_CHANGELOG}.new ${ZIRFO_CHANGELOG} COPYONLY)
file(REMOVE ${ZIRFO_CHANGELOG}.new)
