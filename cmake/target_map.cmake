# Writes every target of the project with its sources and link lines to a
# file that tests/app/library_includes.cmake reads, to check that each
# target includes only headers of what it links. Called at the end of the
# top-level CMakeLists.txt, once every target exists. Raw property values
# are written, generator expressions and all: the check reads
# $<LINK_ONLY:...> as a private link.

function(plandesk_collect_targets directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    plandesk_collect_targets(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(plandesk_write_target_map file)
  plandesk_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(names "")
  set(content "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|INTERFACE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    list(APPEND names ${target})
    get_target_property(directory ${target} SOURCE_DIR)
    string(APPEND content "set(target_${target}_type ${type})\n")
    string(APPEND content "set(target_${target}_dir [==[${directory}]==])\n")
    foreach(property SOURCES LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${target} ${property})
      if(NOT value)
        set(value "")
      endif()
      string(APPEND content "set(target_${target}_${property} [==[${value}]==])\n")
    endforeach()
  endforeach()
  file(WRITE ${file} "set(targets [==[${names}]==])\nset(build_folder [==[${PROJECT_BINARY_DIR}]==])\n${content}")
endfunction()
