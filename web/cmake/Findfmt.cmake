# fmt for the browser build: Debian's headers used header-only (its compiled
# library is for the host).
include("${CMAKE_CURRENT_LIST_DIR}/WebStage.cmake")
if(NOT TARGET fmt::fmt)
  add_library(fmt::fmt INTERFACE IMPORTED)
  set_target_properties(fmt::fmt PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${HOSPITAL_WEB_STAGE_INCLUDE}"
    INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY=1")
endif()
set(fmt_FOUND TRUE)
