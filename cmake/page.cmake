# The page is built by its own toolchain (page/build.mjs) into page/dist of the build folder,
# never into the sources, then every file of it is compressed into a generated C++ source that
# the executable carries.
set(PAGE_DIR ${PROJECT_SOURCE_DIR}/page)
set(PAGE_DIST ${PROJECT_BINARY_DIR}/page/dist)
set(PAGE_OUTPUTS
  ${PAGE_DIST}/index.html
  ${PAGE_DIST}/assets/index-D1oxfW9g.js
  ${PAGE_DIST}/assets/index-BH4ujeMQ.css
  ${PAGE_DIST}/favicon.svg
  ${PAGE_DIST}/icons.svg
  ${PAGE_DIST}/breltoZIRFO.svg)
file(GLOB_RECURSE PAGE_SOURCES CONFIGURE_DEPENDS
  ${PAGE_DIR}/src/* ${PAGE_DIR}/public/*)
# The page's texts in every language it speaks (page/src/labels.js reads them).
set(PAGE_TRANSLATIONS ${PROJECT_BINARY_DIR}/generated/page_translations.json)
compile_translations(page "${ZIRFO_PAGE_TEXT_SOURCES}" ${PAGE_TRANSLATIONS})

add_custom_command(
  OUTPUT ${PAGE_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E env ZIRFO_VERSION=${PROJECT_VERSION} ZIRFO_TRANSLATIONS=${PAGE_TRANSLATIONS}
          ${NODE_EXECUTABLE} build.mjs ${PAGE_DIST}
  WORKING_DIRECTORY ${PAGE_DIR}
  DEPENDS ${PAGE_SOURCES} ${PAGE_DIR}/index.html ${PAGE_DIR}/build.mjs ${PAGE_TRANSLATIONS}
          ${PAGE_DIR}/package.json ${PAGE_DIR}/package-lock.json ${PROJECT_SOURCE_DIR}/toolchain/package-lock.json
  COMMENT "Building the page"
  VERBATIM)

set(EMBEDDED_PAGE_SOURCE ${PROJECT_BINARY_DIR}/generated/embedded_page.cpp)
add_custom_command(
  OUTPUT ${EMBEDDED_PAGE_SOURCE}
  COMMAND embed_page ${PAGE_DIST} ${EMBEDDED_PAGE_SOURCE}
  DEPENDS embed_page ${PAGE_OUTPUTS}
  COMMENT "Compressing the page into the asset table"
  VERBATIM)

# The page files as the build embedded them.
add_library(zirfo_embedded STATIC ${EMBEDDED_PAGE_SOURCE})
target_link_libraries(zirfo_embedded PUBLIC zirfo_core)
