# The folder of host headers staged for the browser build (fmt, nlohmann, stb).
if(NOT HOSPITAL_WEB_STAGE)
  message(FATAL_ERROR "HOSPITAL_WEB_STAGE is not set: configure the browser build with scripts/build-web.sh")
endif()
set(HOSPITAL_WEB_STAGE_INCLUDE "${HOSPITAL_WEB_STAGE}/include")
