# The program reads the main table through SQLite's own interface, on the connection that Qt's
# SQLite driver opened; so it links the very library that the driver uses, and exactly one SQLite
# lives in the process. Debian's driver uses the system's libsqlite3; the Windows Qt's driver uses
# the sqlite3.dll built into that Qt's prefix. Configuring stops when the driver needs another.
if(WIN32)
  # The cross-build looks for libraries below the MinGW root only; the Windows Qt has its own.
  find_path(SQLite3_INCLUDE_DIR sqlite3.h PATHS "${QT6_INSTALL_PREFIX}/include"
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_library(SQLite3_LIBRARY NAMES sqlite3 PATHS "${QT6_INSTALL_PREFIX}/lib"
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()
find_package(SQLite3 REQUIRED)

get_target_property(korvane_sqlite_driver Qt6::QSQLiteDriverPlugin LOCATION)
execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${korvane_sqlite_driver}"
                OUTPUT_VARIABLE driver_headers RESULT_VARIABLE driver_read)
if(WIN32)
  string(REPLACE "objdump" "dlltool" korvane_dlltool "${CMAKE_OBJDUMP}")
  execute_process(COMMAND "${korvane_dlltool}" -I "${SQLite3_LIBRARY}"
                  OUTPUT_VARIABLE sqlite_name OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(driver_pattern "DLL Name: ([^\n]*sqlite[^\n]*)")
else()
  file(REAL_PATH "${SQLite3_LIBRARY}" sqlite_file)
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${sqlite_file}" OUTPUT_VARIABLE sqlite_headers)
  string(REGEX MATCH "SONAME +([^\n]*)" sqlite_match "${sqlite_headers}")
  set(sqlite_name "${CMAKE_MATCH_1}")
  set(driver_pattern "NEEDED +([^\n]*sqlite[^\n]*)")
endif()
string(REGEX MATCH "${driver_pattern}" driver_match "${driver_headers}")
set(driver_sqlite "${CMAKE_MATCH_1}")
string(STRIP "${driver_sqlite}" driver_sqlite)
if(NOT driver_read EQUAL 0 OR driver_sqlite STREQUAL "" OR NOT driver_sqlite STREQUAL sqlite_name)
  message(FATAL_ERROR "Qt's SQLite driver ${korvane_sqlite_driver} uses '${driver_sqlite}', "
                      "but the SQLite found (${SQLite3_LIBRARY}) is '${sqlite_name}': the program "
                      "must link the driver's own SQLite library.")
endif()
message(STATUS "SQLite: ${sqlite_name}, as Qt's SQLite driver")
