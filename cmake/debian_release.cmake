# The Debian release this build is for: the one the building machine runs, as its os-release
# names it. A package carries the libraries of the release it was built on (Debian 12's
# libre2-9 is Debian 13's libre2-11), so the package's Debian revision names that release:
# 1.5.3-1~deb12 on Debian 12, 1.5.3-1~deb13 on Debian 13. The two can lie side by side, an
# upgrade from 12 to 13 replaces the one with the other (~deb12 sorts before ~deb13), and a
# later revision without a release (1.5.3-1, 1.5.3-2~deb13) replaces both. The program's own
# version stays the project version. A Debian without a release number (testing, unstable) or
# another system gets the plain revision 1.
# Sets ZIRFO_DEBIAN_RELEASE (the release's number, empty without one), ZIRFO_DEBIAN_SUITE (the
# changelog's distribution: the release's code name, else unstable), ZIRFO_PACKAGE_REVISION
# and ZIRFO_PACKAGE_VERSION.
cmake_host_system_information(RESULT os_id QUERY DISTRIB_ID)
cmake_host_system_information(RESULT os_version_id QUERY DISTRIB_VERSION_ID)
cmake_host_system_information(RESULT os_codename QUERY DISTRIB_VERSION_CODENAME)

set(ZIRFO_DEBIAN_RELEASE "")
set(ZIRFO_DEBIAN_SUITE unstable)
set(ZIRFO_PACKAGE_REVISION 1)
if(os_id STREQUAL "debian" AND os_version_id MATCHES "^[0-9]+$")
  set(ZIRFO_DEBIAN_RELEASE ${os_version_id})
  set(ZIRFO_PACKAGE_REVISION 1~deb${os_version_id})
  if(os_codename)
    set(ZIRFO_DEBIAN_SUITE ${os_codename})
  endif()
endif()
set(ZIRFO_PACKAGE_VERSION ${PROJECT_VERSION}-${ZIRFO_PACKAGE_REVISION})
message(STATUS "Debian package version: ${ZIRFO_PACKAGE_VERSION} (${ZIRFO_DEBIAN_SUITE})")
