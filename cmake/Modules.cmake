# Every folder of engine/ and src/ is one module: an OBJECT library built from the
# sources in that folder. Object libraries keep every translation unit in the link,
# so the static type registrations in each source always run.
#
#   hospital_module(engine_core DEPS ... LIBS ...)
#     DEPS: other modules this one builds on (linked transitively by hospital_link)
#     LIBS: external libraries (packages)
#     LINK_WITH: modules whose code this one calls but which themselves build on
#                this one (a service locator and its services); they are linked
#                into every program that links this module, without a build-time
#                dependency, so no cycle arises
#
#   hospital_link(target module ...)
#     links the modules and, recursively, every module they depend on.

function(hospital_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS;LINK_WITH" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  if(NOT sources)
    # A module folder that has only headers so far still configures.
    set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${placeholder}" "// no sources yet\n")
    set(sources "${placeholder}")
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${name} PUBLIC HOSPITAL_CONTENT_DIR="${HOSPITAL_CONTENT_DIR}")
  foreach(dep IN LISTS M_DEPS)
    target_link_libraries(${name} PUBLIC ${dep})
  endforeach()
  foreach(lib IN LISTS M_LIBS)
    target_link_libraries(${name} PUBLIC ${lib})
  endforeach()
  set_property(GLOBAL PROPERTY HOSPITAL_DEPS_${name} "${M_DEPS};${M_LINK_WITH}")
  set_property(GLOBAL APPEND PROPERTY HOSPITAL_ALL_MODULES ${name})
endfunction()

function(_hospital_collect out)
  set(result "")
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending mod)
    if(mod STREQUAL "")
      continue()
    endif()
    if(NOT mod IN_LIST result)
      list(APPEND result ${mod})
      get_property(deps GLOBAL PROPERTY HOSPITAL_DEPS_${mod})
      list(APPEND pending ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(hospital_link target)
  _hospital_collect(mods ${ARGN})
  # A module that does not exist (yet) is left out instead of becoming "-lname".
  foreach(mod IN LISTS mods)
    target_link_libraries(${target} PRIVATE $<TARGET_NAME_IF_EXISTS:${mod}>)
  endforeach()
endfunction()

# A test program for one module folder: every *.cpp in the current folder.
function(hospital_test name)
  cmake_parse_arguments(T "" "" "MODULES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  hospital_link(${name} ${T_MODULES} test_support)
  # Where the test's own fixture files are, usable when the program runs by hand too.
  target_compile_definitions(${name} PRIVATE HOSPITAL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    ENVIRONMENT "HOSPITAL_CONTENT=${HOSPITAL_CONTENT_DIR};HOSPITAL_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()
