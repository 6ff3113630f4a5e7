# Layers of the code: each is a static library over its own folders and names the
# layers it may use. A shared "layering check" library is linked from every layer's
# objects with --no-undefined against only those layers, so an include of an
# undeclared layer whose code is used fails the build at link time.
#
#   kestrine_layer(<target> BASE <include root> FOLDERS <sub-folders...>
#                  [DEPENDS <targets...>] [SYSTEM <outside targets...>])
function(kestrine_layer name)
  cmake_parse_arguments(L "" "BASE" "FOLDERS;DEPENDS;SYSTEM" ${ARGN})
  set(_sources)
  foreach(sub IN LISTS L_FOLDERS)
    kestrine_sources(_s "${L_BASE}/${sub}")
    list(APPEND _sources ${_s})
  endforeach()
  if(NOT _sources)
    # A layer whose folders hold no code yet: dependants link it all the same.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${L_BASE})
    target_link_libraries(${name} INTERFACE ${L_DEPENDS} ${L_SYSTEM})
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${L_BASE})
  target_link_libraries(${name} PUBLIC ${L_DEPENDS} ${L_SYSTEM})
  kestrine_layering_check(${name})
endfunction()

# The link of a layer's own objects against exactly what it declares.
function(kestrine_layering_check name)
  add_library(${name}_layering SHARED $<TARGET_OBJECTS:${name}>)
  get_target_property(_deps ${name} INTERFACE_LINK_LIBRARIES)
  if(_deps)
    target_link_libraries(${name}_layering PRIVATE ${_deps})
  endif()
  target_link_options(${name}_layering PRIVATE "-Wl,--no-undefined")
  # Nothing uses these libraries; they sit apart from the real ones.
  set_target_properties(${name}_layering PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layering)
endfunction()
