# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by scripts/package with CPack: both programs, the menu entry, the
# icon, the metainfo and the manual page under /usr, the copyright and changelog Debian asks for,
# and the libraries it needs as dpkg-shlibdeps finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zembrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zembrin maintainers <maintainers@users.noreply.c-seed-791fecd1.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "capital net flow of Shanghai and Shenzhen stocks")
# CPack indents each line by one space; Debian wants them at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop tool for private investors in the Shanghai and Shenzhen stock
markets: type a six-digit code and see the stock's capital net flow by
order size, its quote, the sector flow, a stock clinic, holder classes,
the retail-holder trend and a net-flow trend chart. It reads a bundled
simulator of the market-data sites (zembrin-sim, in this package) or
today's free public market-data services, and keeps what those answer in
a local store.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # zembrin_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE "")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# No window opens without a Qt platform plugin, which libqt6gui6 only recommends.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# What Debian policy wants in every package's documentation folder, compressed reproducibly.
set(ZEMBRIN_DEBIAN_CHANGELOG ${PROJECT_BINARY_DIR}/dist/changelog.gz)
add_custom_command(OUTPUT ${ZEMBRIN_DEBIAN_CHANGELOG}
                   COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/dist/debian/changelog >
                           ${ZEMBRIN_DEBIAN_CHANGELOG}
                   DEPENDS ${PROJECT_SOURCE_DIR}/dist/debian/changelog)
add_custom_target(zembrin-debian-changelog ALL DEPENDS ${ZEMBRIN_DEBIAN_CHANGELOG})
install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/copyright ${ZEMBRIN_DEBIAN_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zembrin)

include(CPack)
