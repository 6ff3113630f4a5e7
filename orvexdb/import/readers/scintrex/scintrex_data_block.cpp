// An IPR-12 data group: the transmitter set-up, then one reading per receiver dipole,
// each with its decay windows. Two layouts: three lines a dipole (the label line and
// two window lines) or one line a dipole.
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/fixed_width_fields.h"
#include "import/readers/dump/reading_completion.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/scintrex/scintrex_dipole_reading.h"
#include "import/readers/scintrex/scintrex_readers.h"
#include "import/readers/zonge/zonge_windows.h"

#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "processing/window_sets/builtin_windows.h"
#include "processing/processing_state.h"
#include "util/dates/date_text.h"
#include "util/numbers/number_text.h"

#include "prompt/prompt.h"

#include "base/text.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace orvex::import {

namespace {

constexpr size_t kMaxPositions = 20;

struct GroupSetup {
  std::vector<double> positions;  // receiver electrode positions, entry 0 the first
  double c1 = 0;
  double c2 = 0;
};

std::string held(int32_t index) {
  return dump_reader_state().import_block_lines.at(static_cast<size_t>(index - 1));
}

// The number of a position or line text: what comes before its direction letter, or the
// whole text when it has none (so "0" or "5" keep their only digit).
std::string_view number_part(std::string_view text) {
  if (!text.empty() && std::string_view("NSEWnsew").find(text.back()) != std::string_view::npos)
    text.remove_suffix(1);
  return text;
}

// A station, position or C1/C2 text: its sign becomes a letter, and what comes before
// the letter must be a number.
double position_value(const std::string& field, std::string_view lead_in) {
  const std::string text = sign_to_direction_suffix(field);
  if (text.empty() || !file_number(number_part(text)))
    throw ReaderStop(std::string(lead_in) + text);
  return util::parse_coordinate_value(text);
}

std::string take_station(FixedWidthFields& f, bool three_lines) {
  if (!three_lines) return f.take(7);
  const size_t width = f.station_width();
  return f.rest().size() <= width ? f.take_available(width) : f.take(width);
}

// The transmitter line: the group gives it (three-line layout) or the header's receiver
// line stands for it; the import window's typed line wins.
void take_transmitter_line(const std::string& field, bool three_lines) {
  ImportState& st = import_state();
  ImportOptions& o = import_options();
  ImportDipole& tx = st.import_tx_dipole;
  if (tx.LineFixed == 0) {
    std::string label = three_lines ? sign_to_direction_suffix(kestrine::base::ascii_upper(field))
                                    : st.import_rx_dipole.Line;
    if (three_lines && (label.empty() || !file_number(number_part(label))))
      throw ReaderStop("C-Line is not numeric: " + label);
    if (o.import_line_direction_given == 0 && !label.empty())
      o.import_line_direction = label.back() == 'E' || label.back() == 'W' ? 2 : 1;
    tx.Line = label;
  }
  decode_current_tx_line();
}

bool null_pole(double value, bool three_lines) {
  if (value == -9999 || value == 99999) return true;
  return three_lines && (value == 9999 || value == -99999);
}

// Sets the on-time; false when it is no usable time base.
bool take_on_time(const std::string& text, bool three_lines) {
  DumpReaderState& s = dump_reader_state();
  db::ReadingWithTexts& r = db::current_reading();
  const double seconds = required_number(text, "Transmitter On-time is invalid ");
  // Seconds to ms in double: the whole seconds of a long on-time times 1000 leave 32 bits.
  s.import_time_base = static_cast<float>(whole_number(seconds) * 1000.0);
  if (s.import_time_base <= 0) {
    kestrine::prompt::message_box(
        "Data block " + message_number(s.import_block_count) +
        " has an invalid time-base and will be ignored: BaseFrequency = " + text);
    if (three_lines) add_to_listing("\r\n\r\n" + held(1) + "\r\n" + held(2) + "\r\n\r\n");
    return false;
  }
  r.TxFreq = 1000 / s.import_time_base / 4;
  processing::TimeWindowSet& set = processing::current_window_set();
  if (set.NumWindows == -1) {
    static constexpr std::pair<int32_t, int32_t> kSets[] = {{32000, 1}, {16000, 2}, {8000, 3},
                                                            {4000, 4},  {2000, 5},  {1000, 6}};
    for (const auto& [base, code] : kSets)
      if (s.import_time_base == static_cast<float>(base)) processing::set_scintrex_windows(code);
  }
  if (set.NumWindows < 0) throw ReaderStop("No time ordinates are available for this time setting");
  return true;
}

void take_reading_time(const std::string& text) {
  int32_t status = -1;
  const double time = util::parse_date_time("", text, 0, "", ":", status);
  if (status != 0) throw ReaderStop("Survey Time is invalid " + text);
  db::current_reading().ReadingDateTime = dump_reader_state().import_survey_date + time;
}

// Lines 1 and 2 (three-line layout) or line 1 (one-line layout); false when the group
// is set aside for its time base.
bool decode_setup(bool three_lines, GroupSetup& setup, int32_t& line_index) {
  db::ReadingWithTexts& r = db::current_reading();
  const ImportOptions& o = import_options();
  line_index = 1;
  FixedWidthFields f(held(1));
  position_value(take_station(f, three_lines), "Station is not numeric ");
  const size_t positions = three_lines ? kMaxPositions : 2;
  while (three_lines ? !f.used_up() : setup.positions.size() < 2) {
    if (setup.positions.size() == positions)
      throw std::out_of_range("The group gives more than 20 receiver positions");
    setup.positions.push_back(
        position_value(take_station(f, three_lines), "Dipole position is not numeric "));
  }
  if (three_lines) {
    line_index = 2;
    f = FixedWidthFields(held(2));
    const std::string line_field = f.take(15, false).substr(7);
    take_transmitter_line(std::string(kestrine::base::trim_blanks(line_field)), true);
  } else {
    take_transmitter_line({}, false);
  }
  const size_t c1_width = three_lines ? f.station_width() : 7;
  setup.c1 = position_value(f.take(c1_width), "C1 position is not numeric ");
  const size_t c2_width = three_lines ? f.station_width() : 7;
  setup.c2 = position_value(f.take(c2_width), "C2 position is not numeric ");
  if (null_pole(setup.c2, three_lines))
    setup.c2 = setup.c1;
  else if (null_pole(setup.c1, three_lines))
    setup.c1 = setup.c2;
  const std::string current = f.take(three_lines ? 8 : 6);
  if (!three_lines) f.skip(56);
  r.TransmitterCurrent = static_cast<float>(
      required_number(current, "Transmitter Current is invalid ") * o.import_current_scale);
  const std::string on_time = f.take(three_lines ? c2_width : 7);
  if (!take_on_time(on_time, three_lines)) return false;
  if (!three_lines)
    r.RepeatCount =
        whole_number(required_number(f.take(5, false), "Number of cycles is not numeric "));
  take_reading_time(std::string(kestrine::base::trim_blanks(f.peek(three_lines ? 15 : 9))));
  return true;
}

void place_dipole(const GroupSetup& setup, bool three_lines) {
  const int32_t n = db::current_reading().ReadingChannel;
  const auto& e = setup.positions;
  double p1 = 0;
  double p2 = 0;
  if (three_lines) {
    if (n < 0 || n > 19) throw std::out_of_range("The dipole number is out of range");
    p1 = e.at(static_cast<size_t>(n) - 1);
    p2 = e.at(static_cast<size_t>(n));
  } else {
    const double d = std::fabs(e.at(1) - e.at(0)) * (n - 1);
    const double sign = e.at(0) >= setup.c1 ? 1 : -1;
    p1 = e.at(0) + sign * d;
    p2 = e.at(1) + sign * d;
  }
  set_electrode_stations(setup.c1, setup.c2, p1, p2);
}

// The window values of one dipole, from line `line_index` on; returns the index of the
// next dipole line.
int32_t take_windows(bool three_lines, FixedWidthFields dipole_rest, int32_t line_index) {
  db::ReadingWithTexts& r = db::current_reading();
  const int32_t count = static_cast<int32_t>(dump_reader_state().import_block_lines.size());
  int32_t window = 0;
  auto take_field = [&](FixedWidthFields& f) {
    const std::string field =
        three_lines ? (f.rest().size() > 8 && !kestrine::base::trim_blanks(f.peek(8)).empty()
                           ? f.take_extended(8)
                           : f.take_available(8))
                    : f.take_available(7);
    if (field.empty()) return;
    double value = -99999;
    if (const auto number = file_number(field))
      value = *number;
    else if (field != "*")
      throw ReaderStop("Channel data is not numeric " + field);
    ++window;
    for (int row = 4; row <= 6; ++row) r.ReadingData.at(row, window) = static_cast<float>(value);
  };
  if (!three_lines) {
    // The one-line layout holds its windows behind a blank column.
    if (kestrine::base::trim_blanks(dipole_rest.peek(7)).empty())
      for (int k = 0; k < 14; ++k) take_field(dipole_rest);
    return line_index + 1;
  }
  for (int part = 0; part < 2; ++part) {
    ++line_index;
    // A window line is indented; anything else is the next dipole.
    if (line_index > count || !kestrine::base::trim_blanks(held(line_index).substr(0, 7)).empty())
      return line_index;
    FixedWidthFields f(held(line_index));
    f.skip(6);
    for (int k = 0; k < 7; ++k) take_field(f);
    if (part == 0) {
      const auto total = file_number(f.take_available(6));
      r.TotalChargeability = total ? *total : -9999;
    }
  }
  return line_index + 1;
}

}  // namespace

int32_t decode_scintrex_data_block(Ipr12Layout layout, ReaderCall& call, int32_t& reading_counter,
                                   int32_t& line_index) {
  const bool three_lines = layout == Ipr12Layout::ThreeLines;
  set_electrode_stations(db::kNullValue, db::kNullValue, db::kNullValue, db::kNullValue);
  GroupSetup setup;
  if (!decode_setup(three_lines, setup, line_index)) return 1;
  const int32_t count = static_cast<int32_t>(dump_reader_state().import_block_lines.size());
  line_index = three_lines ? 3 : 2;
  while (three_lines ? line_index < count : line_index <= count) {
    // Each dipole starts from an empty decay and no total chargeability, so no value of
    // another dipole, block or file reaches it (the one-line layout gives no total).
    start_decay_from_window_set();
    db::current_reading().TotalChargeability = db::kNullValue;
    FixedWidthFields rest = decode_dipole_values(held(line_index), three_lines);
    place_dipole(setup, three_lines);
    line_index = take_windows(three_lines, rest, line_index);
    if (finish_dump_reading(call, reading_counter) != 0) return -1;
  }
  return 0;
}

}  // namespace orvex::import
