# Adds every direct subfolder that has a CMakeLists.txt, so a new module folder
# needs no edit here. Targets may refer to each other in any order.
function(hospital_add_subdirs)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT entries)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${entry}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt")
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()
