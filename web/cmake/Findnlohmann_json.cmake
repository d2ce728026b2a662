# nlohmann/json for the browser build: Debian's header-only package, staged.
include("${CMAKE_CURRENT_LIST_DIR}/WebStage.cmake")
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${HOSPITAL_WEB_STAGE_INCLUDE}")
endif()
set(nlohmann_json_FOUND TRUE)
