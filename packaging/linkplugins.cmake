# Install step: links each plug-in of korvane_plugins ("subfolder/name=plug-in file") into the
# program's folder. A link stays inside its top-level folder relative (as Debian wants), and
# is absolute otherwise, so that it resolves in any prefix.
foreach(entry IN LISTS korvane_plugins)
  string(FIND "${entry}" "=" split)
  string(SUBSTRING "${entry}" 0 ${split} name)
  math(EXPR split "${split} + 1")
  string(SUBSTRING "${entry}" ${split} -1 plugin)

  set(link "${CMAKE_INSTALL_PREFIX}/${korvane_folder}/${name}")
  get_filename_component(link_folder "${link}" DIRECTORY)
  string(REGEX MATCH "^/[^/]+" link_top "${link}")
  string(REGEX MATCH "^/[^/]+" plugin_top "${plugin}")
  if(link_top STREQUAL plugin_top)
    file(RELATIVE_PATH target "${link_folder}" "${plugin}")
  else()
    set(target "${plugin}")
  endif()

  message(STATUS "Linking: $ENV{DESTDIR}${link} -> ${target}")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${link_folder}")
  file(REMOVE "$ENV{DESTDIR}${link}")
  file(CREATE_LINK "${target}" "$ENV{DESTDIR}${link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${link}")
endforeach()
