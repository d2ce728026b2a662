# The browser build keeps settings in local storage: engine/storage leaves its
# SQLite back end out under emscripten, so nothing here is linked. The package is
# reported present so the shared top-level configuration goes through unchanged.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "web/cmake/FindSQLite3.cmake is for the browser build only")
endif()
if(NOT TARGET SQLite::SQLite3)
  add_library(SQLite::SQLite3 INTERFACE IMPORTED)
endif()
set(SQLite3_FOUND TRUE)
