# Fails when the launcher needs Qt Gui or Qt Widgets, directly or through
# another library: the headless mode must run where no window library is
# installed or usable. Run as: cmake -DBINARY=path -P no_window_libraries.cmake
execute_process(COMMAND ldd ${BINARY} OUTPUT_VARIABLE libraries RESULT_VARIABLE failed)
if(failed OR NOT libraries MATCHES "libQt6Core")
  message(FATAL_ERROR "cannot list the libraries of ${BINARY}:\n${libraries}")
endif()
string(REGEX MATCHALL "lib(Qt6Gui|Qt6Widgets|X11|xcb)[^ \t\n]*" window_libraries "${libraries}")
if(window_libraries)
  message(FATAL_ERROR "${BINARY} loads window libraries: ${window_libraries}")
endif()
