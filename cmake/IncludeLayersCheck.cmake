cmake_minimum_required(VERSION 3.20)
# Checks every include of the declared layers against their declared order (run with
# cmake -DTABLE=<build>/include-layers.cmake -P, written by kestrine_include_layers_test).
# An include "<folder>/..." where <folder> belongs to another layer under the same include
# root must name a layer below. With -DPROBE=<file> -DPROBE_LAYER=<layer> one more file
# is checked as if it were that layer's.
include(${TABLE})
include(${CMAKE_CURRENT_LIST_DIR}/LayeringReport.cmake)

# Folder of an include root -> its layer.
foreach(l IN LISTS LAYERS)
  foreach(f IN LISTS LAYER_${l}_FOLDERS)
    set(_owner_${LAYER_${l}_BASE}/${f} ${l})
  endforeach()
endforeach()

set(_violations)
macro(_check_file layer file)
  file(STRINGS "${file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(_base ${LAYER_${layer}_BASE})
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "#[ \t]*include[ \t]*\"(([^\"/]+)/[^\"]*)\"")
      set(_path ${CMAKE_MATCH_1})
      set(_folder ${CMAKE_MATCH_2})
      set(_to "${_owner_${_base}/${_folder}}")
      if(_to AND NOT _to IN_LIST LAYER_${layer}_ALLOWED)
        # The line number, for an editor to jump to.
        file(STRINGS "${file}" _all)
        list(FIND _all "${_line}" _index)
        math(EXPR _number "${_index} + 1")
        list(APPEND _violations "${file}:${_number}: ${_path} (${layer} does not use ${_to})")
      endif()
    endif()
  endforeach()
endmacro()

set(_files 0)
foreach(l IN LISTS LAYERS)
  foreach(f IN LISTS LAYER_${l}_FOLDERS)
    # Matched below the layer's folder only, whatever folder the checkout sits in.
    file(GLOB_RECURSE _sources RELATIVE "${LAYER_${l}_BASE}/${f}" "${LAYER_${l}_BASE}/${f}/*.h"
         "${LAYER_${l}_BASE}/${f}/*.cpp")
    list(FILTER _sources EXCLUDE REGEX "(^|/)(tests|bench|fuzz)/")
    list(TRANSFORM _sources PREPEND "${LAYER_${l}_BASE}/${f}/")
    foreach(s IN LISTS _sources)
      _check_file(${l} ${s})
      math(EXPR _files "${_files} + 1")
    endforeach()
  endforeach()
endforeach()
if(PROBE)
  _check_file(${PROBE_LAYER} ${PROBE})
endif()

kestrine_report_violations(_violations "include(s) against the declared layers")
message(STATUS "${_files} files include only their own and lower layers")
