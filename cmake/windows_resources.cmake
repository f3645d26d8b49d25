# On Windows each program carries the icon and its version in its file
# properties; elsewhere this does nothing.
function(plandesk_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(PLANDESK_FILE_DESCRIPTION "${description}")
  set(PLANDESK_FILE_NAME ${target})
  set(PLANDESK_ICON ${PROJECT_SOURCE_DIR}/resources/windows/plandesk.ico)
  set(rc ${PROJECT_BINARY_DIR}/windows/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/plandesk.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
