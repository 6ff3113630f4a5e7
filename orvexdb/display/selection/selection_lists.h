// Filling the display selection lists and the two display axes from the working copy of
// the node just put on display.
#pragma once

#include "display/display_refresh.h"

#include <cstdint>
#include <vector>

namespace orvex::display {

class DistinctColumnValues;

// While one lives, the selection lists and their handlers take the values of the node's
// working copy from one pass over it, read when first asked for (the copy must not change
// meanwhile); nested ones share the outermost one's pass.
class ListValuesPass {
 public:
  ListValuesPass();
  ~ListValuesPass();
  ListValuesPass(const ListValuesPass&) = delete;
  ListValuesPass& operator=(const ListValuesPass&) = delete;

  // The pass in force; nullptr when no ListValuesPass lives.
  static DistinctColumnValues* current();
};

// Rebuilds the lists and axes from [CurReading] and, when the node has readings, loads
// the display data. With caller_refreshes every list ends on its first entry; otherwise
// the saved selections are put back. status comes from the plot-point stage (0 built, -1
// none or failed) and is left alone when that stage is not reached. The load redraws
// through `redraw`.
void load_form_arrays_from_currently_selected_node(
    bool caller_refreshes, int32_t& status, const DisplayRedraw& redraw = program_display_redraw());

// The array-type name of a SurveyType code.
const char* array_type_name(int32_t survey_type);

// Distinct levels of ascending pseudodepths: each rounded to a tenth (halves to even),
// a value in the same tenth as the last one kept dropped, and one no level can hold (not
// finite, tenths beyond a 64-bit number) left out. Entry 0 unused.
std::vector<double> distinct_levels(const std::vector<double>& pseudodepths);

}  // namespace orvex::display
