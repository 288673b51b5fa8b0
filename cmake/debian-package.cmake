# The Debian package, made by CPack's DEB generator from the install rules (scripts/package):
# the program under /usr with what its desktop entry, icon, metadata and manual page need, the
# copyright and the changelog.
include(GNUInstallDirs)

set(MW_PACKAGE mathwall2)
set(MW_MAINTAINER "Mathwall2 team <mathwall2@users.noreply.github.com>")

# The changelog's date in the form Debian's changelogs give it.
execute_process(COMMAND date --utc --rfc-email --date ${MW_RELEASE_DATE}
  OUTPUT_VARIABLE MW_RELEASE_DATE_RFC OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(res/deb/changelog.in changelog @ONLY)
# Compressed as the manual page is (res/CMakeLists.txt).
execute_process(COMMAND gzip -9 --no-name --keep --force changelog
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR} COMMAND_ERROR_IS_FATAL ANY)
install(FILES res/deb/copyright ${CMAKE_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${MW_PACKAGE})

# Packing installs what has been built and builds nothing: the program is the package's, the
# tests and benchmarks are not.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME Mathwall2)
set(CPACK_PACKAGE_VENDOR "Mathwall2 team")
execute_process(COMMAND dpkg --print-architecture
  OUTPUT_VARIABLE MW_DEB_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_PACKAGE_FILE_NAME Mathwall2-${PROJECT_VERSION}-${MW_DEB_ARCHITECTURE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic drill dressed as a block-breaking game")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A ball bounces above a paddle, and every block carries a question: an
addition, a subtraction, a multiplication or a division. When the ball strikes
a block, its question appears across the top of the field; a right answer
typed on the keyboard or the on-screen keypad removes the block. When no block
is left, the next stage begins, with more blocks, a new background and, at
fixed stages, harder questions. The interface is in Japanese.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_NAME ${MW_PACKAGE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MW_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides the shared libraries: Qt's X11 platform, which its library only recommends, the
# Japanese font the game asks for (or another, which it falls back to), and Qt's own texts
# (the quit question's buttons) in Japanese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, fonts-ipafont-gothic | fonts-japanese-gothic, qt6-translations-l10n")
# A Wayland desktop without XWayland needs Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
include(CPack)
