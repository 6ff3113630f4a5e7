cmake_minimum_required(VERSION 3.20)
# Checks that every install_* function fills only slots of the layers below its own (run
# with cmake -DTABLE=<build>/include-layers.cmake -P, the table kestrine_include_layers_test
# writes). A slot is reached through a program-wide accessor, `T& name();` declared in a
# header of some layer; a function of the same layer (or one above) is called directly,
# never through a slot its own layer fills. With -DPROBE=<file> -DPROBE_LAYER=<layer> one
# more file is checked as if it were that layer's.
#
# Fills the check sees: `name().a.b = ...`, `name().list.push_back(...)`, and the same
# through a reference taken from the accessor in the function (`S& s = name().services;`
# then `s.x = ...`).
include(${TABLE})
include(${CMAKE_CURRENT_LIST_DIR}/LayeringReport.cmake)
# The fills that stand until their slots go, one "<function> <accessor>" a line; an entry
# that matches nothing any more is ignored.
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/install-slots-kept.txt")
  file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/install-slots-kept.txt" _kept REGEX "^[a-z_0-9]+ ")
else()
  set(_kept)
endif()

macro(_layer_sources out layer ext)
  set(${out})
  foreach(f IN LISTS LAYER_${layer}_FOLDERS)
    file(GLOB_RECURSE _found "${LAYER_${layer}_BASE}/${f}/*.${ext}")
    # Matched below the layer's folder only, whatever folder the checkout sits in.
    foreach(_file IN LISTS _found)
      file(RELATIVE_PATH _rel "${LAYER_${layer}_BASE}/${f}" "${_file}")
      if(NOT _rel MATCHES "(^|/)(tests|bench|fuzz)/")
        list(APPEND ${out} "${_file}")
      endif()
    endforeach()
  endforeach()
endmacro()

# Accessor name -> the layers whose headers declare it.
set(_accessors)
foreach(l IN LISTS LAYERS)
  _layer_sources(_headers ${l} h)
  foreach(h IN LISTS _headers)
    file(STRINGS "${h}" _decls REGEX "&[ \t]+[a-z_0-9]+\\(\\)[ \t]*[;{]")
    foreach(d IN LISTS _decls)
      if(d MATCHES "&[ \t]+([a-z_0-9]+)\\(\\)[ \t]*[;{]")
        set(_name ${CMAKE_MATCH_1})
        list(APPEND _accessors ${_name})
        list(APPEND _accessor_${_name} ${l})
      endif()
    endforeach()
  endforeach()
endforeach()

set(_violations)
set(_functions 0)
set(_kept_fills 0)
macro(_check_fill layer file number function accessor)
  if(DEFINED _accessor_${accessor})
    set(_below FALSE)
    foreach(_owner IN LISTS _accessor_${accessor})
      if(NOT _owner STREQUAL "${layer}" AND _owner IN_LIST LAYER_${layer}_ALLOWED)
        set(_below TRUE)
      endif()
    endforeach()
    if(NOT _below AND "${function} ${accessor}" IN_LIST _kept)
      math(EXPR _kept_fills "${_kept_fills} + 1")
    elseif(NOT _below)
      list(GET _accessor_${accessor} 0 _first)
      list(APPEND _violations
           "${file}:${number}: ${function} fills a slot of ${accessor}() (${_first}, not below ${layer})")
    endif()
  endif()
endmacro()

# The fills in one line of statements at the top of an install function's body.
macro(_check_statements layer file number function text)
  # A reference taken from an accessor names that accessor's slots from here on.
  if("${text}" MATCHES "&[ \t]+([a-z_0-9]+)[ \t]*=[ \t]*([a-z_0-9]+::)*([a-z_0-9]+)\\(\\)")
    set(_alias_${CMAKE_MATCH_1} ${CMAKE_MATCH_3})
    list(APPEND _aliases ${CMAKE_MATCH_1})
  endif()
  set(_rest "${text}")
  while(_rest MATCHES
        "([a-z_0-9]+)(\\(\\))?((\\.[A-Za-z_0-9]+(\\[[^]]*\\])?)+)[ \t]*(=[^=]|\\.push_back\\(|\\.emplace_back\\()(.*)")
    set(_name ${CMAKE_MATCH_1})
    set(_call "${CMAKE_MATCH_2}")
    set(_after "${CMAKE_MATCH_7}")
    if(_call STREQUAL "()")
      _check_fill(${layer} "${file}" ${number} ${function} ${_name})
    elseif(_name IN_LIST _aliases)
      _check_fill(${layer} "${file}" ${number} ${function} ${_alias_${_name}})
    endif()
    # What a lambda filled in does when it runs is no fill.
    if(_after MATCHES "{")
      break()
    endif()
    set(_rest "${_after}")
  endwhile()
endmacro()

macro(_braces out text)
  string(REGEX MATCHALL "{" _open "${text}")
  string(REGEX MATCHALL "}" _close "${text}")
  list(LENGTH _open _o)
  list(LENGTH _close _c)
  math(EXPR ${out} "${_o} - ${_c}")
endmacro()

macro(_check_file layer file)
  file(STRINGS "${file}" _lines)
  set(_function "")
  set(_number 0)
  foreach(_line IN LISTS _lines)
    math(EXPR _number "${_number} + 1")
    if(_function STREQUAL "")
      if(_line MATCHES "^[a-z_0-9:]+[ \t]+([A-Za-z_0-9]+::)*(install_[a-z_0-9]*)\\([^)]*\\)[^{;]*{(.*)$")
        set(_function ${CMAKE_MATCH_2})
        set(_body "${CMAKE_MATCH_3}")
        set(_aliases)
        set(_depth 1)
        math(EXPR _functions "${_functions} + 1")
        # A body on the signature's line (a one-line function).
        if(_body MATCHES "}[ \t]*$")
          _check_statements(${layer} "${file}" ${_number} ${_function} "${_body}")
          set(_function "")
        endif()
      endif()
      continue()
    endif()
    # Statements at the top of the body only: a lambda's own lines run later.
    if(_depth EQUAL 1)
      _check_statements(${layer} "${file}" ${_number} ${_function} "${_line}")
    endif()
    _braces(_change "${_line}")
    math(EXPR _depth "${_depth} + ${_change}")
    if(_depth LESS_EQUAL 0)
      set(_function "")
    endif()
  endforeach()
endmacro()

foreach(l IN LISTS LAYERS)
  _layer_sources(_sources ${l} cpp)
  foreach(s IN LISTS _sources)
    _check_file(${l} ${s})
  endforeach()
endforeach()
if(PROBE)
  _check_file(${PROBE_LAYER} ${PROBE})
endif()

kestrine_report_violations(_violations "slot fill(s) of a layer not below the installer")
message(STATUS "${_functions} install functions fill only slots of lower layers "
               "(${_kept_fills} listed fills of their own layer's slots stand)")
