# ko_library(name folder... DEPS ...): the static library ko_<name> of every source in the
# folders. It may link only what is declared before it, so the libraries form a stack: a
# library named in DEPS that does not exist yet is an error. Folders without code give an
# interface library, so the libraries above can name it already.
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
  set(target ko_${name})
  set(below "")
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^ko_" AND NOT dep MATCHES "^ko_(lzma_sdk|zstd_static|mbedtls|bullet|webm)$")
      if(NOT TARGET ${dep})
        message(FATAL_ERROR "${target} links ${dep}, which is not declared below it")
      endif()
      list(APPEND below ${dep})
    endif()
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} PUBLIC Threads::Threads ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} INTERFACE Threads::Threads ${ARG_DEPS})
  endif()
  # The layer map that the include check reads: each library's folders and what lies below it.
  set(all_below ${below})
  foreach(dep IN LISTS below)
    get_property(deeper GLOBAL PROPERTY KO_BELOW_${dep})
    list(APPEND all_below ${deeper})
  endforeach()
  list(REMOVE_DUPLICATES all_below)
  set_property(GLOBAL PROPERTY KO_BELOW_${target} ${all_below})
  set_property(GLOBAL PROPERTY KO_FOLDERS_${target} ${ARG_UNPARSED_ARGUMENTS})
  set(KO_LIBRARIES ${KO_LIBRARIES} ${target} CACHE INTERNAL "")
endfunction()

# Writes the layer map to <build>/generated/layers.cmake: for every library its folders and the
# libraries below it.
function(ko_write_layers)
  set(content "# Generated: the library stack, lowest first.\nset(KO_LAYER_LIBRARIES ${KO_LIBRARIES})\n")
  foreach(target IN LISTS KO_LIBRARIES)
    get_property(folders GLOBAL PROPERTY KO_FOLDERS_${target})
    get_property(below GLOBAL PROPERTY KO_BELOW_${target})
    string(APPEND content "set(KO_LAYER_FOLDERS_${target} ${folders})\nset(KO_LAYER_BELOW_${target} ${below})\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/generated/layers.cmake "${content}")
endfunction()

# ko_subfolders(var parent): the folders directly inside <parent> (a path relative to the
# current source folder), relative to it.
function(ko_subfolders var parent)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*)
  set(folders "")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry})
      list(APPEND folders ${entry})
    endif()
  endforeach()
  set(${var} ${folders} PARENT_SCOPE)
endfunction()
