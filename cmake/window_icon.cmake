# The default window icon: tools/make_icon draws the maker's mark into 32 x 32 raw RGBA in a
# generated C++ source, so the executable carries the pixels and needs no image decoder.
set(WINDOW_ICON_SOURCE ${PROJECT_BINARY_DIR}/generated/window_icon.cpp)
add_custom_command(
  OUTPUT ${WINDOW_ICON_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND make_icon source ${WINDOW_ICON_SOURCE}
  DEPENDS make_icon
  COMMENT "Drawing the default window icon"
  VERBATIM)
