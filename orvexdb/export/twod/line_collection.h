// The collection of one line pair's readings into the output records: each reading's
// electrodes placed (on the surface grid or in a section between drillholes), filtered,
// put in electrode order and merged with its repeats; then the pair's data test and the
// means and errors. The three 2-D writers share it; a variant names where a writer's
// collection differs.
#pragma once

#include "export/output_left_out.h"
#include "export/output_options.h"
#include "export/twod/twod_export_state.h"

#include "dao/dao.h"

#include <cstdint>
#include <string>

namespace orvex::output {

struct LineCollectionVariant {
  // The reading's own SurveyType leads the key, larger types first.
  bool survey_type_leads_order = false;
  // Readings of one configuration join one record only with "Output average" on, or
  // always.
  enum class Merge { WhenAveraging, Always } merge = Merge::WhenAveraging;
  // The primary voltage summed as stored or as its magnitude.
  bool signed_voltage = false;
  // Stations (and elevations) rounded as "Move Electrodes" asks.
  bool move_electrodes = true;
  // Unset surface X and Y filled from the station and the receiver line's number.
  bool fill_unset_positions = true;
  // Tx/Rx swap on request, and the depths read from the columns (else depth 0).
  bool swap_and_depths = true;
  // The depths read without the Tx/Rx swap, whatever the error settings say.
  bool never_swap = false;
  // The pole rules on surface pairs only, or on crosshole pairs too.
  bool pole_rules_in_holes = false;
  // Crosshole positions: a vertical section between the transmitter and receiver holes,
  // or each electrode at its hole's collar with its depth as Z.
  enum class Crosshole { Section, Collars } crosshole = Crosshole::Section;
  // How the pair's smallest dipole is kept: as a single lowered by positive pole-pole
  // dipoles, as a double lowered by any, or not at all.
  enum class Dipole { Single, Double, None } dipole = Dipole::Single;
  // Frequency-domain IP takes the negated decay value (and again under "positive only").
  bool frequency_ip_sign = false;
  // Records keep the holes of the reading's second lines.
  bool keep_second_lines = false;
  // Records keep the reading's line names (the UBC locations table stores them).
  bool line_names = true;
  // The surface elevation points gathered with "Use elevation data".
  bool gather_elevations = true;
  // A voltage-derived resistivity error: per mA times 1000, or over the geometric term.
  enum class VoltageError {
    PerCurrent,
    OverGeometricTerm
  } voltage_error = VoltageError::PerCurrent;
  // The values from the geometric term T: under "Output Secondary Voltages" resistances
  // (|T| times the mean, or Vp / Current with T's sign between drillholes); otherwise,
  // between drillholes, the resistivity Vp / Current / T.
  bool values_from_geometric_term = false;
};

// The UBC DAVO2Z collection.
inline constexpr LineCollectionVariant ubc2d_collection{};

// The pair's starting smallest dipole from its first row: |P1 - C2| for pole-pole (5000
// when 0), TxDipole for dipole-pole, RxDipole otherwise. A Null is a failure.
double starting_min_dipole(kestrine::dao::Recordset& first_row, int32_t survey_type);

// Reads every row of the pair's selection into the records of the output selection
// state and the order and counts of the line state (an unset apparent resistivity,
// below -9990, beside a valid voltage adds nothing to a record's resistivity); tx_line and rx_line
// become the hole names in crosshole output. Rows arrive in the frame's order; the selection is
// closed at the end. A Null where a number is needed, or a line that names no listed hole in
// crosshole output, throws.
void collect_line_readings(OutputSelectionState& records, TwoDLineState& line,
                           kestrine::dao::Recordset& selection, std::string& tx_line,
                           std::string& rx_line, double rx_line_number,
                           const SelectionChoices& choices, const OutputOptions& o,
                           const LineCollectionVariant& variant = ubc2d_collection);

// Whether the pair has something to write: readings taken, records made, a record with a
// voltage and a resistivity or IP value, and a resistivity when only resistivity is
// written. Sets the line state's record counts first.
bool line_has_data(const OutputSelectionState& records, TwoDLineState& line, bool resistivity_only);

// Means, errors and the final use flags of every record, in electrode order.
void average_line_records(OutputSelectionState& records, const TwoDLineState& line,
                          const OutputOptions& o,
                          const LineCollectionVariant& variant = ubc2d_collection);

// What a pair's files leave out or write as missing, counted into the tally after the
// averaging: the rows the collection passed over, then each record without a datum, as
// the format's files hold its values (`values`, the format's record's): a record without
// a resistivity is left out of a file of resistivities; a missing IP beside it is
// written as missing; files of DC and IP data apart each leave out the records they have
// no datum for. With `resistivity_only` (the Output Data list) no IP is counted.
void count_pair_left_out(LeftOutTally& tally, const OutputSelectionState& records,
                         const TwoDLineState& line, bool resistivity_only, const OutputOptions& o,
                         FileValues values);
// The rows alone: those passed over, and those taken with the records they made.
void count_passed_rows(LeftOutTally& tally, const TwoDLineState& line,
                       const OutputSelectionState& records);
// A pair whose records give no datum at all, and so no file: averaged as a written
// pair's are, then counted as above.
void count_dropped_pair(LeftOutTally& tally, OutputSelectionState& records,
                        const TwoDLineState& line, bool resistivity_only, const OutputOptions& o,
                        FileValues values, const LineCollectionVariant& variant);

}  // namespace orvex::output
