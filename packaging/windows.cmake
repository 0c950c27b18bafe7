# The Windows installer (64-bit NSIS), for every user of the PC or for the user alone: one folder
# holding the program, beside it the plug-ins it loads and the Qt and MinGW libraries they all
# need, without debug sections; a Start menu entry "Meridel", an uninstaller that removes all of
# it, and the offer (not the rule) to open .db files with it.
install(TARGETS korvane RUNTIME DESTINATION .)
set(plugin_files)
set(plugin_pairs ${korvane_plugins})
while(plugin_pairs)
  list(POP_FRONT plugin_pairs subfolder plugin)
  install(FILES "$<TARGET_FILE:${plugin}>" DESTINATION ${subfolder})
  list(APPEND plugin_files "$<TARGET_FILE:${plugin}>")
endwhile()
install(FILES copyright DESTINATION . RENAME copyright.txt)
install(FILES ${korvane_qt_translations} DESTINATION translations)
install(FILES "${PROJECT_BINARY_DIR}/app/qt.conf" DESTINATION .)

# The libraries come from reading the imports of the program and its plug-ins; they are looked
# up in Qt's folder and in the compiler's runtime folders.
set(library_folders "$<TARGET_FILE_DIR:Qt6::Core>")
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(runtime_folder "${runtime_path}" DIRECTORY)
  list(APPEND library_folders "${runtime_folder}")
endforeach()
install(CODE "set(korvane_program \"$<TARGET_FILE:korvane>\")
set(korvane_plugin_files \"${plugin_files}\")
set(korvane_library_folders \"${library_folders}\")
set(korvane_lookup_folder \"${CMAKE_CURRENT_BINARY_DIR}/library-lookup\")
set(korvane_objdump \"${CMAKE_OBJDUMP}\")
set(korvane_strip \"${CMAKE_STRIP}\")")
install(SCRIPT windowslibraries.cmake)

set(CPACK_GENERATOR NSIS)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "Korvane maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser for a research database of children's falls")
set(CPACK_PACKAGE_FILE_NAME "korvane-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Meridel)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Meridel)
set(CPACK_PACKAGE_EXECUTABLES korvane Meridel)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_DISPLAY_NAME Meridel)
set(CPACK_NSIS_PACKAGE_NAME Meridel)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME korvane.exe)
# The program's icon for the installer and the uninstaller; the Start menu entry and the .db
# offer take it from korvane.exe.
set(CPACK_NSIS_MUI_ICON "${PROJECT_BINARY_DIR}/app/korvane.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_BINARY_DIR}/app/korvane.ico")

# The installer's own script (nsis/NSIS.template.in): for every user or for the user alone, in
# Japanese.
set(CPACK_MODULE_PATH "${CMAKE_CURRENT_SOURCE_DIR}/nsis" ${CMAKE_MODULE_PATH})

# Offered at install (a silent install says no): Meridel joins the programs that .db files can
# be opened with; the uninstaller takes it out again, and with it what the program's use leaves
# in the user's registry: the program's settings and the last folder of Qt's file dialog.
# /OFFERDB makes the offer without asking, silent or not.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/OFFERDB" $1
  IfErrors 0 +2
  MessageBox MB_YESNO|MB_ICONQUESTION "Meridelを.dbファイルを開くプログラムの候補に加えますか？" /SD IDNO IDNO korvane_association_done
  WriteRegStr SHCTX "Software\Classes\Meridel.Database" "" "Korvaneデータベース"
  WriteRegStr SHCTX "Software\Classes\Meridel.Database\DefaultIcon" "" "$INSTDIR\korvane.exe,0"
  WriteRegStr SHCTX "Software\Classes\Meridel.Database\shell\open\command" "" '"$INSTDIR\korvane.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\.db\OpenWithProgids" "Meridel.Database" ""
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  korvane_association_done:
]=])
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  DeleteRegValue SHCTX "Software\Classes\.db\OpenWithProgids" "Meridel.Database"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.db\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.db"
  DeleteRegKey SHCTX "Software\Classes\Meridel.Database"
  DeleteRegKey HKCU "Software\Meridel"
  DeleteRegKey HKCU "Software\QtProject\OrganizationDefaults\FileDialog"
  DeleteRegKey /ifempty HKCU "Software\QtProject\OrganizationDefaults"
  DeleteRegKey /ifempty HKCU "Software\QtProject"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
]=])
include(CPack)
