// The texts of a 2-D export's queries: the line-pair list, the condition that selects
// one pair's readings and the pair's reading query, each as the writer's frame needs it.
#pragma once

#include "export/output_left_out.h"
#include "export/output_options.h"
#include "export/selection/selection_condition.h"
#include "export/twod/twod_export_state.h"

#include <string>
#include <string_view>

namespace orvex::output {

// The clip window as centre and half-widths.
struct ClipWindow {
  double centre_x = 0, half_width_x = 0, centre_y = 0, half_width_y = 0;
};
ClipWindow clip_window(double min_x, double max_x, double min_y, double max_y);

// What the condition reads.
struct TwoDClauseInputs {
  TwoDWriterKind writer = TwoDWriterKind::Davo2z;
  OutputOptions options;                      // the run's
  const SelectionChoices* choices = nullptr;  // the press's selection choices
  ClipWindow clip;
  std::string node_list;      // checked node IDs joined by ","; empty for none
  bool pair_fragment = true;  // select the pair's TxLine and RxLine
};

// The condition (without WHERE) that selects the readings of the pair. The line names
// are bound values ("TxLine = ?"), so no label imported from a file changes the
// statement; numbers are written in the C locale.
BoundCondition twod_selection_clause(const TwoDClauseInputs& in, std::string_view tx_line,
                                     std::string_view rx_line);

// Counts into the tally the readings of the pair's lines and nodes (of every line when
// the inputs leave the pair out) and those the clause's other conditions leave out.
void count_twod_selection(LeftOutTally& tally, const TwoDClauseInputs& in, std::string_view tx_line,
                          std::string_view rx_line);

// The distinct line pairs of the readings, by receiver and then transmitter number.
std::string twod_line_pair_query(TwoDWriterKind writer, std::string_view node_list);

// The pair's reading query from its condition, with the values its placeholders take
// in order (the Res2dinv query names the pair once more ahead of the condition).
BoundCondition twod_reading_query(TwoDWriterKind writer, const BoundCondition& clause,
                                  std::string_view tx_line, std::string_view rx_line,
                                  int32_t survey_type, bool swap_electrodes);

}  // namespace orvex::output
