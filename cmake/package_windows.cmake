# The Windows installer: `cmake --build build-windows --target package` writes
# PlanDesk-<version>-win64.exe with NSIS. It installs into one folder the
# programs, the Qt libraries with the plugins they load and Qt's Chinese
# texts, and mingw's runtime; adds a Start-menu entry for the window program;
# and its uninstaller removes the program folder only, never the user's data
# folder (%APPDATA%\PlanDesk).

set(qt_prefix ${PLANDESK_WINDOWS_CACHE}/qt)
set(deps_prefix ${PLANDESK_WINDOWS_CACHE}/deps)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name OUTPUT_VARIABLE libgcc_file
                OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(mingw_gcc_folder ${libgcc_file} DIRECTORY)

# Qt looks for its plugins and texts beside the programs.
file(WRITE ${PROJECT_BINARY_DIR}/windows/qt.conf "[Paths]\nPrefix=.\nPlugins=plugins\nTranslations=translations\n")
install(FILES ${PROJECT_BINARY_DIR}/windows/qt.conf DESTINATION bin)

set(qt_libraries Core Gui Widgets Network Concurrent)
foreach(library IN LISTS qt_libraries)
  install(FILES ${qt_prefix}/bin/Qt6${library}.dll DESTINATION bin)
endforeach()
install(FILES ${qt_prefix}/plugins/platforms/qwindows.dll DESTINATION bin/plugins/platforms)
install(DIRECTORY ${qt_prefix}/plugins/styles ${qt_prefix}/plugins/imageformats DESTINATION bin/plugins
        FILES_MATCHING PATTERN "*.dll")
install(FILES ${qt_prefix}/translations/qtbase_zh_CN.qm ${qt_prefix}/translations/qtbase_zh_TW.qm
        DESTINATION bin/translations)
install(FILES ${deps_prefix}/bin/libcurl.dll DESTINATION bin)
install(FILES ${mingw_gcc_folder}/libstdc++-6.dll ${mingw_gcc_folder}/libgcc_s_seh-1.dll
              ${mingw_gcc_folder}/libssp-0.dll /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
        DESTINATION bin)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/copyright.in ${PROJECT_BINARY_DIR}/windows/copyright.txt @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/windows/copyright.txt DESTINATION doc)

set(CPACK_GENERATOR NSIS)
# The programs without their debugging sections.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME PlanDesk)
set(CPACK_PACKAGE_VENDOR "PlanDesk developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Client of the lottery-plan service")
set(CPACK_PACKAGE_FILE_NAME PlanDesk-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY PlanDesk)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY PlanDesk)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/windows/copyright.txt)
# A 64-bit installer into the 64-bit program folder (the 32-bit stub would
# install into Program Files (x86) and need the 32-bit Windows layer).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME PlanDesk)
set(CPACK_NSIS_PACKAGE_NAME PlanDesk)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/windows/plandesk.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/windows/plandesk.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\plandesk-window.exe)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The Start-menu entry starts the window program straight away (the launcher
# is a console program, for the headless mode).
set(CPACK_PACKAGE_EXECUTABLES plandesk-window PlanDesk)
set(CPACK_NSIS_MENU_LINKS)
set(CPACK_NSIS_URL_INFO_ABOUT https://github.com/plandesk/plandesk)
set(CPACK_NSIS_CONTACT "plandesk@example.org")
include(CPack)
