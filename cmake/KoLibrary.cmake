# ko_library(name folder... DEPS ...): a static library of every source in the folders.
# Dependencies that are not targets (folders without code yet) are skipped.
set(KO_LIBRARIES "" CACHE INTERNAL "")

function(ko_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
      ${CMAKE_SOURCE_DIR}/${folder}/*.c
      ${CMAKE_SOURCE_DIR}/${folder}/*.S)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(ko_${name} STATIC ${sources})
  target_include_directories(ko_${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(ko_${name} PUBLIC Threads::Threads)
  set_property(GLOBAL PROPERTY KO_DEPS_ko_${name} ${ARG_DEPS})
  set(KO_LIBRARIES ${KO_LIBRARIES} ko_${name} CACHE INTERNAL "")
endfunction()

# Links the libraries once all are declared, so a library may name one declared after it.
function(ko_link_libraries)
  foreach(target IN LISTS KO_LIBRARIES)
    get_property(deps GLOBAL PROPERTY KO_DEPS_${target})
    foreach(dep IN LISTS deps)
      if(TARGET ${dep})
        target_link_libraries(${target} PUBLIC ${dep})
      endif()
    endforeach()
  endforeach()
endfunction()
