# Writes the desktop icons from the maker's mark (the page's breltoZIRFO.svg, whose shapes are
# the <path> elements of its 500 x 500 drawing): the application icon, the mark black as drawn
# on a white plate, so that it stands out on a dark shell as on a light one; and the symbolic
# icon, the mark's silhouette alone in the one colour that the toolkit recolours, on the 16 x 16
# grid of symbolic icons.
# Run as: cmake -DMARK=<mark.svg> -DAPP_ICON=<icon.svg> -DSYMBOLIC_ICON=<icon-symbolic.svg> -P compose_icons.cmake
file(READ ${MARK} drawing)
string(REGEX MATCHALL "<path [^>]*/>" shapes "${drawing}")
if(NOT shapes)
  message(FATAL_ERROR "${MARK} holds no <path> to draw the icons from")
endif()
list(JOIN shapes "\n    " shapes)

# The plate keeps the margin of the icon grid; the mark sits centred on it at 70 %, clear of
# its rounded corners. The plate's white is the page's light ground.
file(WRITE ${APP_ICON} "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 500 500\" width=\"500\" height=\"500\">
  <rect x=\"20\" y=\"20\" width=\"460\" height=\"460\" rx=\"80\" fill=\"#ffffff\"/>
  <g transform=\"translate(75 75) scale(0.7)\">
    ${shapes}
  </g>
</svg>
")

string(REGEX REPLACE "fill=\"[^\"]*\"" "fill=\"#2e3436\"" silhouette "${shapes}")
file(WRITE ${SYMBOLIC_ICON} "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\" width=\"16\" height=\"16\">
  <g transform=\"scale(0.032)\">
    ${silhouette}
  </g>
</svg>
")
