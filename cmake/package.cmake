# The Debian package: `cmake --build build --target package` writes
# plandesk_<version>_<arch>.deb into the build folder. It holds what the
# install rules name (the client, plandesk-service, the desktop entry, the
# icon, the README, the man pages and the systemd user unit of the headless
# mode); tests, benchmarks and tools have no install rules.

include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/plandesk)
install(FILES ${PROJECT_SOURCE_DIR}/resources/man/plandesk.1 ${PROJECT_SOURCE_DIR}/resources/man/plandesk-service.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Where systemd looks for the user units of packages: /usr/lib, whatever the
# library folder of the architecture.
install(FILES ${PROJECT_SOURCE_DIR}/resources/systemd/plandesk-headless.service DESTINATION lib/systemd/user)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plandesk)
set(CPACK_PACKAGE_VENDOR PlanDesk)
set(CPACK_PACKAGE_CONTACT "PlanDesk developers <plandesk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for a lottery-plan service")
# The lines as they should read; the generator indents them for the control
# file and marks the empty one.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "PlanDesk logs in to a lottery-plan service, follows the draws of five\n"
       "number lotteries, makes and settles plans on every draw, keeps them in\n"
       "a local SQLite database and shows a running report.\n"
       "\n"
       "plandesk-service is a local stand-in of the plan service.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian strips what it ships; the build folder keeps the debug info.
set(CPACK_STRIP_FILES ON)
# At the top of the build folder, where the README and scripts/check-package
# look for it.
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the binaries link decide Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides them: Qt's catalogues, which are no shared library either. Without
# them the message boxes and the save dialog would speak English among
# Chinese windows. The generator adds the shared libraries' list to this.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# Fonts are no shared libraries, so the line above cannot find them: the
# windows are in Chinese and need a CJK font to be readable, but the program
# runs without one (and headless needs none), so it is recommended.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")

include(CPack)
