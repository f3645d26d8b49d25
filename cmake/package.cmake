# The Debian package: `cmake --build build --target package` writes
# plandesk_<version>_<arch>.deb into the build folder. It holds what the
# install rules name (the client, plandesk-service, the desktop entry, the
# icons, the AppStream metainfo, the README, the copyright file, the
# changelog, the man pages and the systemd user unit of the headless mode);
# tests, benchmarks and tools have no install rules. scripts/check-package
# checks it, lintian included.

include(GNUInstallDirs)

# Where the project lives. No address is published yet: this one follows the
# AppStream id (io.github.plandesk), and the metainfo's screenshots are read
# from the docs/ folder of the release's tag there.
set(PLANDESK_HOMEPAGE https://github.com/plandesk/plandesk)
set(PLANDESK_SCREENSHOTS_URL https://raw.githubusercontent.com/plandesk/plandesk/v${PROJECT_VERSION}/docs)
set(PLANDESK_APPSTREAM_ID io.github.plandesk.plandesk)

set(debian_folder ${PROJECT_SOURCE_DIR}/resources/debian)
set(package_folder ${PROJECT_BINARY_DIR}/package)

# The release date of the metainfo is the date of the changelog's newest
# entry; that entry should be the project's version.
file(READ ${debian_folder}/changelog changelog)
string(REGEX MATCH "^plandesk \\(([^)]+)\\)" _ "${changelog}")
set(changelog_version ${CMAKE_MATCH_1})
string(REGEX MATCH "\n -- [^\n]+>  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) " _
       "${changelog}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
if(month LESS 0)
  message(FATAL_ERROR "resources/debian/changelog: no date in its newest entry")
endif()
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${month}" length)
if(length EQUAL 1)
  set(month 0${month})
endif()
set(day ${CMAKE_MATCH_1})
string(LENGTH "${day}" length)
if(length EQUAL 1)
  set(day 0${day})
endif()
set(PLANDESK_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${day})
if(NOT changelog_version STREQUAL PROJECT_VERSION)
  message(WARNING "resources/debian/changelog's newest entry is ${changelog_version}, the project ${PROJECT_VERSION}: "
                  "add an entry for ${PROJECT_VERSION}")
endif()

set(CPACK_PACKAGE_CONTACT "PlanDesk developers <plandesk@example.org>")
configure_file(${PROJECT_SOURCE_DIR}/resources/${PLANDESK_APPSTREAM_ID}.metainfo.xml.in
               ${package_folder}/${PLANDESK_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${debian_folder}/copyright.in ${package_folder}/copyright @ONLY)

# Debian ships the changelog and the man pages compressed with gzip -9n (no
# name or time stamp in the header, so the same sources give the same bytes).
set(compressed "")
foreach(source IN ITEMS debian/changelog man/plandesk.1 man/plandesk-service.1)
  get_filename_component(name ${source} NAME)
  set(copy ${package_folder}/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/${source}
    VERBATIM)
  list(APPEND compressed ${copy}.gz)
endforeach()
add_custom_target(plandesk_package_files ALL DEPENDS ${compressed})

set(doc_folder ${CMAKE_INSTALL_DATAROOTDIR}/doc/plandesk)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${package_folder}/copyright ${package_folder}/changelog.gz
        DESTINATION ${doc_folder})
install(FILES ${package_folder}/plandesk.1.gz ${package_folder}/plandesk-service.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# What the desktops show of the window program.
if(PLANDESK_BUILD_GUI)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/plandesk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${package_folder}/${PLANDESK_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # Drawn by tools/make-pictures, one picture per size of the theme.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
# Where systemd looks for the user units of packages: /usr/lib, whatever the
# library folder of the architecture.
install(FILES ${PROJECT_SOURCE_DIR}/resources/systemd/plandesk-headless.service DESTINATION lib/systemd/user)

# What dh_strip removes besides the symbols: the compilers' version notes.
# Runs after the programs' own install rules, which the subfolders added
# before this file was included.
install(CODE "set(plandesk_objcopy \"${CMAKE_OBJCOPY}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP AND plandesk_objcopy)
    foreach(program bin/plandesk bin/plandesk-service libexec/plandesk/plandesk-window)
      set(file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${program}")
      if(EXISTS "${file}")
        execute_process(COMMAND "${plandesk_objcopy}" --remove-section=.comment --remove-section=.note "${file}"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plandesk)
set(CPACK_PACKAGE_VENDOR PlanDesk)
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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PLANDESK_HOMEPAGE})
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
