// Turns the selected rows of one output line into the line data matrix: each row that
// may be output is placed by its electrodes (repeat readings into one entry when
// averaging), and its values, chargeability and output windows are added to its entry.
#pragma once

#include "export/exchange/line_data_matrix.h"
#include "export/export_chargeability.h"
#include "export/output_left_out.h"
#include "export/output_options.h"
#include "export/selection/output_selection_state.h"

#include "dao/dao.h"
#include "geometry/transforms/point_transform.h"
#include "processing/decay/decay_outputs.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::output {

// What the walk reads besides the current window set and the program preferences.
struct LineMatrixContext {
  OutputOptions options;    // the run's
  int32_t survey_type = 0;  // current_survey_type (a SurveyType code)
  int32_t data_type = 1;    // current_data_type (a DataType code)
  int16_t ignore_fixed_electrodes = 0;
  // The clip box, read when clip_to_limits is on; in the coordinates the site map shows
  // (after the output transform when that is on).
  double clip_centre_x = 0, clip_half_width = 0, clip_centre_y = 0, clip_half_height = 0;
  int16_t use_output_transform = 0;
  // The Output Data list on "Resistivity Only": no row adds IP, so every entry's IP is
  // missing.
  bool resistivity_only = false;
  geometry::PointTransform output_transform{};
  // Shows the count of accepted rows while the walk runs.
  std::function<void(int32_t ndata)> show_count;
  // The run's count of TEM readings left out for having more samples than the output
  // windows; none counts nothing.
  int32_t* tem_readings_left_out = nullptr;
  // The rows the walk passes over, by reason (none counted without it).
  LeftOutTally* left_out = nullptr;
  // The run's N-levels, which every accepted reading's joins; none keeps no list.
  NLevelList* n_levels = nullptr;
  // The line's data matrix, which the walk fills (prepare_line_matrix emptied it), and
  // its output elevation points, which it adds to when elevations are used; none keeps
  // no points.
  LineDataMatrix* matrix = nullptr;
  OutputElevationList* elevations = nullptr;
  // Each reading's Mx over its own interval (export_chargeability); otherwise over the
  // current window set's.
  bool readings_own_windows = false;
  // The entry fields the line's writer writes; the others stay as a new entry has them.
  LineEntryFields fields{};
  // The tally of the window sets and Mx intervals the line's readings hold, which every
  // row of the selection joins, taken or not; none keeps no tally.
  ReadingsWindowsTally* windows_tally = nullptr;
};

// The clip box of the limits (min, max) of both axes.
void set_clip_box(LineMatrixContext& ctx, double min_x, double max_x, double min_y, double max_y);

// Walks `selection` from its first row to its end into the context's line data matrix. Rxch is the
// line's receiver label (its last letter orders the elevation points); numWin the number of merged
// frequency window sets (0 or 3); output_data the decay engine's window array (frequency rows 0..3
// for frequency-domain output). ndata counts accepted rows, nTxLoc transmitter positions;
// indDataType takes the DataType of the last accepted row. A TEM reading with more
// samples than the output windows is left out and counted in the context's counter.
// A column without a Null rule that holds Null raises a message naming the reading and
// the column; any other failure is raised as it comes.
void get_geosoft_output_data(kestrine::dao::Recordset& selection, const LineMatrixContext& ctx,
                             const std::string& Rxch, int32_t numWin, int32_t& indDataType,
                             processing::DecayOutputs& output_data, int32_t& ndata,
                             int32_t& nTxLoc);

}  // namespace orvex::output
