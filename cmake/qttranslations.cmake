# Qt's Japanese translations, which the Windows program carries in a folder beside itself
# (Windows has no system folder of them): korvane_qt_translations lists the files. They are
# taken from Qt's own translations folder; a cross-build whose target Qt was built without them
# takes the host Qt's.
set(translation_names qt_ja.qm qtbase_ja.qm qtmultimedia_ja.qm)
set(translation_folder "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
if(NOT EXISTS "${translation_folder}/qt_ja.qm" AND CMAKE_CROSSCOMPILING AND QT_HOST_PATH)
  find_package(Qt6HostInfo CONFIG REQUIRED
    PATHS "${QT_HOST_PATH_CMAKE_DIR}" "${QT_HOST_PATH}" NO_DEFAULT_PATH)
  set(translation_folder "${QT_HOST_PATH}/${QT6_HOST_INFO_TRANSLATIONSDIR}")
endif()
set(korvane_qt_translations)
foreach(name IN LISTS translation_names)
  if(NOT EXISTS "${translation_folder}/${name}")
    message(FATAL_ERROR "Qt's Japanese translation ${name} is not in ${translation_folder}; "
                        "install Qt's translations (on Debian qt6-translations-l10n).")
  endif()
  list(APPEND korvane_qt_translations "${translation_folder}/${name}")
endforeach()
