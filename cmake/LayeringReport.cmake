# What the layering scripts share: every violation on its own line (file:line first, for
# an editor to jump to), then the count, failing the script.
#
#   kestrine_report_violations(<list variable> <what the count counts>)
function(kestrine_report_violations violations what)
  if(NOT ${violations})
    return()
  endif()
  list(LENGTH ${violations} _count)
  foreach(v IN LISTS ${violations})
    message("${v}")
  endforeach()
  message(FATAL_ERROR "${_count} ${what} (above)")
endfunction()
