# Layers of the code: each is a static library over its own folders and names the
# layers it may use. A shared "layering check" library is linked from every layer's
# objects with --no-undefined against only those layers, so an include of an
# undeclared layer whose code is used fails the build at link time.
#
#   kestrine_layer(<target> BASE <include root> FOLDERS <sub-folders...>
#                  [DEPENDS <targets...>] [SYSTEM <outside targets...>])
function(kestrine_layer name)
  cmake_parse_arguments(L "" "BASE" "FOLDERS;DEPENDS;SYSTEM" ${ARGN})
  kestrine_include_layer(${name} BASE ${L_BASE} FOLDERS ${L_FOLDERS} DEPENDS ${L_DEPENDS})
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
  # The default linker, whose "undefined reference to" names the symbol a layer reached
  # without declaring it (Layering.UndeclaredLayerFailsToLink reads that message).
  if(KESTRINE_HAVE_LLD)
    target_link_options(${name}_layering PRIVATE -fuse-ld=bfd)
  endif()
  # Nothing uses these libraries; they sit apart from the real ones.
  set_target_properties(${name}_layering PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layering)
endfunction()

# Include-level layering. Header-only code never reaches the link check, so every layer's
# folders are also checked by their includes: an `#include "<folder>/..."` of a folder of
# another layer under the same include root must name a layer it depends on (directly or
# through the ones it declares). kestrine_layer() declares its library's folders; a
# library without layers of its own (the numerical library) declares its topic folders
# with kestrine_include_layer() alone.
#
#   kestrine_include_layer(<name> BASE <include root> FOLDERS <sub-folders...>
#                          [DEPENDS <layers or targets...>])
function(kestrine_include_layer name)
  cmake_parse_arguments(L "" "BASE" "FOLDERS;DEPENDS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY KESTRINE_INCLUDE_LAYERS ${name})
  set_property(GLOBAL PROPERTY KESTRINE_LAYER_BASE_${name} ${L_BASE})
  set_property(GLOBAL PROPERTY KESTRINE_LAYER_FOLDERS_${name} ${L_FOLDERS})
  set_property(GLOBAL PROPERTY KESTRINE_LAYER_DEPENDS_${name} ${L_DEPENDS})
endfunction()

# The layers a layer may include: itself and everything below it. A dependency that is no
# declared layer but a target of this build (an interface library grouping layers) is
# followed through what it links.
function(_kestrine_layer_closure out name)
  set(_seen)
  set(_todo ${name})
  get_property(_layers GLOBAL PROPERTY KESTRINE_INCLUDE_LAYERS)
  while(_todo)
    list(POP_FRONT _todo _next)
    if(_next IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_next})
    if(_next IN_LIST _layers)
      get_property(_deps GLOBAL PROPERTY KESTRINE_LAYER_DEPENDS_${_next})
    elseif(TARGET ${_next})
      get_target_property(_imported ${_next} IMPORTED)
      if(_imported)
        continue()
      endif()
      get_target_property(_deps ${_next} INTERFACE_LINK_LIBRARIES)
      if(NOT _deps)
        set(_deps)
      endif()
    else()
      continue()
    endif()
    list(APPEND _todo ${_deps})
  endwhile()
  list(FILTER _seen INCLUDE REGEX "^[A-Za-z0-9_]+$")
  set(_allowed)
  foreach(s IN LISTS _seen)
    if(s IN_LIST _layers)
      list(APPEND _allowed ${s})
    endif()
  endforeach()
  set(${out} ${_allowed} PARENT_SCOPE)
endfunction()

# Writes the table of declared layers and adds the test that checks every include
# against it, with a planted violation that the check must refuse.
function(kestrine_include_layers_test)
  get_property(_layers GLOBAL PROPERTY KESTRINE_INCLUDE_LAYERS)
  set(_table "# Written by the configure step: the declared layers, for the include check.\n")
  string(APPEND _table "set(LAYERS ${_layers})\n")
  foreach(l IN LISTS _layers)
    get_property(_base GLOBAL PROPERTY KESTRINE_LAYER_BASE_${l})
    get_property(_folders GLOBAL PROPERTY KESTRINE_LAYER_FOLDERS_${l})
    _kestrine_layer_closure(_allowed ${l})
    string(APPEND _table "set(LAYER_${l}_BASE \"${_base}\")\n")
    string(APPEND _table "set(LAYER_${l}_FOLDERS ${_folders})\n")
    string(APPEND _table "set(LAYER_${l}_ALLOWED ${_allowed})\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/include-layers.cmake "${_table}")
  _kestrine_layering_script_tests(IncludeLayersCheck IncludesFollowDeclaredLayers
    UndeclaredIncludeIsRefused util_includes_display.h orvexdb_util
    "util_includes_display.h:[0-9]+: display/")
  # An install function fills only slots of the layers below its own; what its own layer
  # does it calls directly.
  _kestrine_layering_script_tests(InstallSlotsCheck InstallsFillOnlyLowerLayersSlots
    InstallOfItsOwnLayersSlotIsRefused display_installs_display_slot.cpp orvexdb_display
    "display_installs_display_slot.cpp:[0-9]+: install_probe_redraw fills a slot of node_display_state\\(\\)")
endfunction()

# The two tests of a layering script over the table: the tree passes it, and the planted
# file (cmake/probes/<probe>, checked as <layer>'s) fails it with output matching <refusal>.
function(_kestrine_layering_script_tests script check refused probe layer refusal)
  set(_script ${PROJECT_SOURCE_DIR}/cmake/${script}.cmake)
  add_test(NAME Layering.${check}
           COMMAND ${CMAKE_COMMAND} -DTABLE=${CMAKE_BINARY_DIR}/include-layers.cmake
                   -P ${_script})
  add_test(NAME Layering.${refused}
           COMMAND ${CMAKE_COMMAND} -DTABLE=${CMAKE_BINARY_DIR}/include-layers.cmake
                   -DPROBE=${PROJECT_SOURCE_DIR}/cmake/probes/${probe}
                   -DPROBE_LAYER=${layer} -P ${_script})
  set_tests_properties(Layering.${refused} PROPERTIES PASS_REGULAR_EXPRESSION "${refusal}")
endfunction()
