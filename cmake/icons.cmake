# The bundle icons and the default window icon, all from the one drawing of the maker's mark
# (the page's breltoZIRFO.svg): cmake/compose_icons.cmake sets the mark on its plate as the
# application icon and draws its symbolic icon, rsvg-convert renders the application icon at
# every size needed, the bundle PNGs are those renders, icotool packs the Windows icon and
# png2icns the Apple icon from them, and the window icon's 32 x 32 RGBA is read from the
# 32-pixel render into a generated C++ source.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
find_program(PNG2ICNS png2icns REQUIRED)

set(ZIRFO_MARK_SVG ${PROJECT_SOURCE_DIR}/page/public/breltoZIRFO.svg)
set(ZIRFO_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(ICON_RENDER_DIR ${ZIRFO_ICON_DIR}/render)
set(ZIRFO_APP_ICON_SVG ${ZIRFO_ICON_DIR}/ch.brelto.zirfo.svg)
set(ZIRFO_SYMBOLIC_ICON_SVG ${ZIRFO_ICON_DIR}/ch.brelto.zirfo-symbolic.svg)
# The sizes each container holds: the classic Windows sizes up to 256, and the sizes that
# png2icns has an entry type for.
set(ZIRFO_ICO_SIZES 16 24 32 48 64 256)
set(ZIRFO_ICNS_SIZES 16 32 48 128 256 512 1024)
# Each bundle PNG as FILE:SIZE (128x128@2x is the 256-pixel one).
set(ZIRFO_BUNDLE_PNGS "32x32.png:32" "48x48.png:48" "128x128.png:128" "128x128@2x.png:256")

add_custom_command(
  OUTPUT ${ZIRFO_APP_ICON_SVG} ${ZIRFO_SYMBOLIC_ICON_SVG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZIRFO_ICON_DIR}
  COMMAND ${CMAKE_COMMAND} -DMARK=${ZIRFO_MARK_SVG} -DAPP_ICON=${ZIRFO_APP_ICON_SVG}
          -DSYMBOLIC_ICON=${ZIRFO_SYMBOLIC_ICON_SVG} -P ${PROJECT_SOURCE_DIR}/cmake/compose_icons.cmake
  DEPENDS ${ZIRFO_MARK_SVG} ${PROJECT_SOURCE_DIR}/cmake/compose_icons.cmake
  COMMENT "Setting the mark on its plate and drawing its symbolic icon"
  VERBATIM)

set(render_sizes ${ZIRFO_ICO_SIZES} ${ZIRFO_ICNS_SIZES})
foreach(png IN LISTS ZIRFO_BUNDLE_PNGS)
  string(REGEX REPLACE ".*:" "" size "${png}")
  list(APPEND render_sizes ${size})
endforeach()
list(REMOVE_DUPLICATES render_sizes)
foreach(size IN LISTS render_sizes)
  add_custom_command(
    OUTPUT ${ICON_RENDER_DIR}/${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_RENDER_DIR}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${ICON_RENDER_DIR}/${size}.png
            ${ZIRFO_APP_ICON_SVG}
    DEPENDS ${ZIRFO_APP_ICON_SVG}
    COMMENT "Rendering the icon at ${size} pixels"
    VERBATIM)
endforeach()

set(ZIRFO_BUNDLE_ICONS)
foreach(png IN LISTS ZIRFO_BUNDLE_PNGS)
  string(REPLACE ":" ";" png "${png}")
  list(GET png 0 file)
  list(GET png 1 size)
  add_custom_command(
    OUTPUT ${ZIRFO_ICON_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${ICON_RENDER_DIR}/${size}.png ${ZIRFO_ICON_DIR}/${file}
    DEPENDS ${ICON_RENDER_DIR}/${size}.png
    VERBATIM)
  list(APPEND ZIRFO_BUNDLE_ICONS ${ZIRFO_ICON_DIR}/${file})
endforeach()

list(TRANSFORM ZIRFO_ICO_SIZES REPLACE "(.+)" "${ICON_RENDER_DIR}/\\1.png" OUTPUT_VARIABLE ico_renders)
add_custom_command(
  OUTPUT ${ZIRFO_ICON_DIR}/icon.ico
  COMMAND ${ICOTOOL} --create --output=${ZIRFO_ICON_DIR}/icon.ico ${ico_renders}
  DEPENDS ${ico_renders}
  COMMENT "Packing the Windows icon"
  VERBATIM)
list(TRANSFORM ZIRFO_ICNS_SIZES REPLACE "(.+)" "${ICON_RENDER_DIR}/\\1.png" OUTPUT_VARIABLE icns_renders)
# png2icns names on standard output the entry type it picks for every image.
add_custom_command(
  OUTPUT ${ZIRFO_ICON_DIR}/icon.icns
  COMMAND sh -c "\"$0\" \"$@\" >/dev/null" ${PNG2ICNS} ${ZIRFO_ICON_DIR}/icon.icns ${icns_renders}
  DEPENDS ${icns_renders}
  COMMENT "Packing the Apple icon"
  VERBATIM)
list(APPEND ZIRFO_BUNDLE_ICONS ${ZIRFO_ICON_DIR}/icon.icns ${ZIRFO_ICON_DIR}/icon.ico)

set(WINDOW_ICON_SOURCE ${PROJECT_BINARY_DIR}/generated/window_icon.cpp)
add_custom_command(
  OUTPUT ${WINDOW_ICON_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND embed_window_icon ${ZIRFO_ICON_DIR}/32x32.png ${WINDOW_ICON_SOURCE}
  DEPENDS embed_window_icon ${ZIRFO_ICON_DIR}/32x32.png
  COMMENT "Embedding the default window icon"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${ZIRFO_BUNDLE_ICONS} ${ZIRFO_SYMBOLIC_ICON_SVG} ${WINDOW_ICON_SOURCE})
