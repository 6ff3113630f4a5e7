// One reading of an IP-2 listing: items in a fixed order, each a bare value or
// "name=value", over the lines of a group that ends with the "LINE" line.
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_text_helpers.h"
#include "import/readers/dump/reading_completion.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/scintrex/scintrex_dipole_reading.h"
#include "import/readers/dump/dump_header_values.h"
#include "import/readers/scintrex/scintrex_readers.h"
#include "import/readers/zonge/zonge_windows.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "import/completion/electrode_lookup.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "processing/window_sets/builtin_windows.h"
#include "processing/processing_state.h"
#include "util/parsing/text_tokens.h"

#include "base/text.h"

#include <cmath>
#include <stdexcept>

namespace orvex::import {

namespace {

// Walks the items of the group's lines from line 2 on.
class GroupItems {
 public:
  explicit GroupItems(int32_t& line_index) : index_(line_index) {}

  void start_at(int32_t index) {
    index_ = index;
    line_ = held(index);
  }
  // The next item; a line used up passes on to the next line.
  std::string next() {
    std::string item = next_keyword_value(line_);
    while (item.empty() && kestrine::base::trim_blanks(line_).empty()) {
      start_at(index_ + 1);
      item = next_keyword_value(line_);
    }
    return item;
  }
  double number(std::string_view lead_in) {
    const std::string item = next();
    return required_number(item, lead_in);
  }
  void next_line() { start_at(index_ + 1); }

  static std::string held(int32_t index) {
    return dump_reader_state().import_block_lines.at(static_cast<size_t>(index - 1));
  }

 private:
  int32_t& index_;
  std::string line_;
};

std::string without_point_zero(std::string label) {
  if (label.ends_with(".0")) label.resize(label.size() - 2);
  return label;
}

void take_on_time(GroupItems& items) {
  DumpReaderState& s = dump_reader_state();
  const std::string item = items.next();
  const double on_time = required_number(item, "On-time value is invalid ");
  if (on_time <= 0) throw ReaderStop("On-time is not positive " + item);
  if (s.import_time_base > 0 && s.import_time_base != static_cast<float>(on_time))
    throw ReaderStop("On-time has changed from " + message_number(s.import_time_base) + " to " +
                     item);
  s.import_time_base = static_cast<float>(on_time);
  if (s.import_time_base != 2000)
    throw ReaderStop("No time ordinates are available for this time setting");
  processing::set_scintrex_windows(7);
}

void take_spacing(GroupItems& items) {
  float& spacing = import_state().survey_a_spacing;
  const std::string item = items.next();
  const double a = required_number(item, "A Spacing is invalid : ");
  if (spacing != 0 && spacing != static_cast<float>(a))
    throw ReaderStop("Survey a Spacing has changed from " + message_number(spacing) +
                     " to : " + item);
  if (spacing == 0) spacing = static_cast<float>(std::fabs(a));
}

void take_line(const std::string& item) {
  ImportState& st = import_state();
  const std::string label = without_point_zero(item);
  if (st.import_rx_dipole.LineFixed == 0) {
    ImportDipole& rx = st.import_rx_dipole;
    take_file_line(label, rx.Line, rx.LineNumber);
    rx.Line2 = rx.Line;
    rx.Line2Number = rx.LineNumber;
  }
  if (st.import_tx_dipole.LineFixed == 0) st.import_tx_dipole.Line = label;
  decode_current_tx_line();
}

}  // namespace

int32_t decode_ip2_line(ReaderCall& call, int32_t& reading_counter, int32_t& line_index) {
  db::ReadingWithTexts& r = db::current_reading();
  DumpReaderState& s = dump_reader_state();
  const ImportOptions& o = import_options();
  r.RxModel = "IPR-2";
  r.JobNumber = "1";
  r.RxSerialNumber = "1";
  r.Operator = "  ";

  line_index = 1;
  std::string first = GroupItems::held(1);
  util::next_token(first);
  s.import_block_number = whole_number(file_number(util::next_token(first)).value_or(0));
  r.SurveyType = o.import_survey_type != 0 ? o.import_survey_type : db::array_type_code(first);
  r.ArrayTypeName = db::array_type_name(r.SurveyType);
  import_options().import_array_name = r.ArrayTypeName;
  // How a gradient-array group gives its receiver and its line is not known.
  if (r.ArrayTypeName == "Gradient Array")
    throw ReaderStop("Gradient array IP-2 readings cannot be imported");

  GroupItems items(line_index);
  items.start_at(2);
  r.SelfPotential = items.number("Self Potential value is invalid ");
  r.ApparentResistivity = items.number("Apparent Resistivity value is invalid ");
  items.next_line();
  r.TotalChargeability = items.number("Total Chargeability value is invalid : ");
  r.PrimaryVoltage = items.number("Primary Voltage is invalid ") * o.import_vp_scale;
  r.SD = items.number("Standard deviation value is invalid ");
  r.TransmitterCurrent =
      static_cast<float>(items.number("Transmitter Current is invalid ") * o.import_current_scale);
  unnormalise_primary_voltage(r);
  take_on_time(items);

  start_decay_from_window_set();
  items.next_line();
  const int32_t windows = processing::current_window_set().NumWindows;
  for (int32_t w = 1; w <= windows; ++w) {
    const std::string item = items.next();
    const auto value = file_number(item);
    if (!value)
      throw ReaderStop("Channel data " + message_number(w) + " value is invalid : " + item);
    for (int row = 4; row <= 6; ++row) r.ReadingData.at(row, w) = static_cast<float>(*value);
  }

  items.next_line();
  s.import_rx_station = items.number("Receiver location is invalid ");
  s.import_tx_station = items.number("Transmitter location is invalid ");
  take_spacing(items);
  set_array_electrode_positions(s.import_tx_station, s.import_rx_station,
                                import_state().survey_a_spacing);
  take_line(items.next());
  return finish_dump_reading(call, reading_counter) == 0 ? 0 : -1;
}

}  // namespace orvex::import
