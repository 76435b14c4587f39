# The usual hardening of a distributed executable, in every build type, so that what the
# tests run is what the package ships: position-independent executables, full RELRO
# (relocations read-only and every symbol bound at start), stack protector and, where the
# compiler optimises, _FORTIFY_SOURCE (it needs optimisation and warns without it; undefined
# first so that a level already given in CXXFLAGS is replaced, not redefined with a warning).
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong
                    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro,-z,now)
