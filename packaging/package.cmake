# What an installed Orvenna consists of, and the Debian package made of it.
#
#   cmake --install build --prefix ~/.local     installs into a prefix
#   cd build && cpack -G DEB                     makes orvenna_<version>_<arch>.deb
#
# The package is made from a Release build; its dependencies are read from
# the binary (dpkg-shlibdeps) and completed with what the program loads by
# name at run time.

include(GNUInstallDirs)

# Where the README's pictures (docs/screenshots) and the project are found on
# the web; the software centre's entry links to them.
set(ORVENNA_HOMEPAGE "https://orvenna.example" CACHE STRING "The project's web address (software centre entry, package)")
set(ORVENNA_PACKAGE_MAINTAINER "Orvenna maintainers <maintainers@users.noreply.c-seed-70aa8acf.example>"
    CACHE STRING "The Debian package's Maintainer field")
# The menu entry, the software centre's id and the icon's name.
set(ORVENNA_APP_ID org.orvenna.orvenna)

# Every directory made by an install is 0755 whatever the umask, as Debian
# expects of a package's directories.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${PACKAGING_OUT})

# The manual page and the changelog go in compressed the way Debian wants them:
# gzip at its strongest, without a name or a time stamp in the header.
add_custom_command(
  OUTPUT ${PACKAGING_OUT}/orvenna.1.gz
  COMMAND gzip -9 -n -c ${PACKAGING_DIR}/orvenna.1 > ${PACKAGING_OUT}/orvenna.1.gz
  DEPENDS ${PACKAGING_DIR}/orvenna.1
  COMMENT "Compressing the manual page")
add_custom_command(
  OUTPUT ${PACKAGING_OUT}/changelog.gz
  COMMAND gzip -9 -n -c ${PACKAGING_DIR}/changelog > ${PACKAGING_OUT}/changelog.gz
  DEPENDS ${PACKAGING_DIR}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(orvenna_compressed_docs ALL DEPENDS ${PACKAGING_OUT}/orvenna.1.gz ${PACKAGING_OUT}/changelog.gz)

configure_file(${PACKAGING_DIR}/orvenna.metainfo.xml.in ${PACKAGING_OUT}/${ORVENNA_APP_ID}.metainfo.xml @ONLY)

install(TARGETS orvenna RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The shipped data a first start copies into the user's data folder; only the
# tracked files, never a database or backups left by a run in the source tree.
install(FILES data/setup.json DESTINATION ${CMAKE_INSTALL_DATADIR}/orvenna/data)
install(DIRECTORY data/language DESTINATION ${CMAKE_INSTALL_DATADIR}/orvenna/data FILES_MATCHING PATTERN "language.json")
install(FILES ${PACKAGING_DIR}/orvenna.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
  install(FILES ${PACKAGING_DIR}/icons/orvenna-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME orvenna.png)
endforeach()
install(FILES ${PACKAGING_DIR}/icons/orvenna.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PACKAGING_OUT}/${ORVENNA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGING_OUT}/orvenna.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGING_DIR}/copyright ${PACKAGING_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---------------------------------------------------------------- Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvenna)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvenna")
set(CPACK_PACKAGE_CONTACT ${ORVENNA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ORVENNA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVENNA_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "examination records: visits, client register and preparations")
# One string, lines under 80 characters; CPack indents them and marks the
# empty ones as Debian wants.
set(CPACK_PACKAGE_DESCRIPTION "\
Orvenna is a desktop program for practitioners who examine clients against
a large catalogue of test items: allergens, anatomy in Latin and in the
user's language, emotions, toxins, biochemical substances, vaccines,
preparations, cell structures and infectious foci, about eleven thousand
items per language.

In one window it records a visit (the client, the findings gathered from
the catalogue, the recommendations), keeps the client register with each
client's visits, shows, prints or saves a visit's report, and keeps the list
of the Zavrin supplement preparations. Polish and English come with it, and
further languages can be installed from a web site.

The records are kept in an SQLite database in the user's data folder,
copied once a day, or on a PostgreSQL server shared by several treatment
rooms.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The shared libraries the binary links, with their versions, from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What it loads by name, which dpkg-shlibdeps cannot see: the SQLite driver of
# Qt's SQL module, and the fonts the looks are drawn in (DejaVu Sans for the
# window, Liberation Sans where a report names Arial). The X11 platform plugin
# and the JPEG reader come in libqt6gui6, which the binary links.
# libsodium, which encrypts the copies kept outside the computer, is named too,
# so that the package holds it whether or not dpkg-shlibdeps runs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-dejavu-core, fonts-liberation, libsodium23")
# Present in all but unusual set-ups: the PostgreSQL driver (for a practice on
# a server) and Qt's own translations (its dialogs in the interface's language).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, qt6-translations-l10n")

include(CPack)
