# Install step: copies the DLLs that the program and its plug-ins (korvane_program,
# korvane_plugin_files) need, found by reading their imports, from korvane_library_folders into
# the program's folder, and strips every installed DLL, the plug-ins too, of its debug sections
# (CPACK_STRIP_FILES strips only the program). CMake looks imports up in lower case, which a
# Linux file system tells apart, so the lookup goes through a folder of lower-case links.
set(lookup "${korvane_lookup_folder}")
file(REMOVE_RECURSE "${lookup}")
file(MAKE_DIRECTORY "${lookup}")
foreach(folder IN LISTS korvane_library_folders)
  file(GLOB libraries "${folder}/*.dll")
  foreach(library IN LISTS libraries)
    get_filename_component(name "${library}" NAME)
    string(TOLOWER "${name}" name)
    file(CREATE_LINK "${library}" "${lookup}/${name}" SYMBOLIC)
  endforeach()
endforeach()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${korvane_objdump}")
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES "${korvane_program}"
  MODULES ${korvane_plugin_files}
  DIRECTORIES "${lookup}"
  PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
  RESOLVED_DEPENDENCIES_VAR found
  UNRESOLVED_DEPENDENCIES_VAR system_libraries)
set(libraries)
foreach(link IN LISTS found)
  file(REAL_PATH "${link}" library)
  list(APPEND libraries "${library}")
endforeach()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE SHARED_LIBRARY FILES ${libraries})

file(GLOB_RECURSE installed_libraries "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/*.dll")
foreach(library IN LISTS installed_libraries)
  execute_process(COMMAND "${korvane_strip}" --strip-unneeded "${library}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
