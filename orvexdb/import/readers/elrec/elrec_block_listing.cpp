#include "import/readers/elrec/elrec_block_listing.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_text_helpers.h"
#include "import/readers/elrec/elrec_record_common.h"
#include "import/readers/dump/reading_listing.h"
#include "processing/window_sets/builtin_windows.h"
#include "processing/processing_state.h"
#include "text/text_basics.h"
#include "util/dates/day_count.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_text.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include <cmath>
#include <optional>

namespace orvex::import {

namespace {

// The line ran out inside the block.
struct BlockCutShort {};

class BlockReader {
 public:
  explicit BlockReader(ReaderCall& call) : call_(call) {}

  std::string fetch() {
    std::string line = read_next_nonblank_line(*call_.file);
    if (line.empty()) throw BlockCutShort{};
    ++call_.line_counter;
    return line;
  }

 private:
  ReaderCall& call_;
};

// The array type the header names after its sixth token.
int32_t header_array_type(const std::string& rest) {
  if (rest.find("Grad") != std::string::npos) return 3;
  if (rest.find("Pole - Dipole") != std::string::npos) return 2;
  if (rest.find("Pole - Pole") != std::string::npos) return 5;
  return 1;
}

// Sets the array type; returns the type whose geometry the block follows.
int32_t choose_array_type(int32_t file_type) {
  ImportOptions& o = import_options();
  db::ReadingWithTexts& r = db::current_reading();
  if (o.import_survey_type == 0) {
    r.SurveyType = file_type;
    r.ArrayTypeName = db::array_type_name(file_type);
    o.import_array_name = r.ArrayTypeName;
    return file_type;
  }
  r.SurveyType = o.import_survey_type;
  if (o.import_ignore_other_arrays != 0) {
    if (file_type != o.import_survey_type) leave_out_reading(ImportReason::OtherArrayType);
    return file_type;
  }
  r.ArrayTypeName = db::array_type_name(o.import_survey_type);
  o.import_array_name = r.ArrayTypeName;
  return db::array_type_code(r.ArrayTypeName);
}

void read_set_up(BlockReader& in) {
  std::string line = in.fetch();
  util::next_token(line);
  const auto window_type = util::whole_long(util::leading_number(util::next_token(line)));
  db::ReadingWithTexts& r = db::current_reading();
  const std::string on_time_text = get_value_after_equals(line);
  const double on_time = checked_number(on_time_text, "On-time value is invalid ");
  if (on_time <= 0) throw RecordFailure("On-time is not positive " + on_time_text);
  r.OnTime = static_cast<float>(on_time * 1000);
  r.RepeatCount = util::whole_long(
      checked_number(get_value_after_equals(line), "Number of Cycles is invalid "));
  processing::set_elrec_windows(window_type);
  const processing::TimeWindowSet& set = processing::current_window_set();
  ImportOptions& o = import_options();
  o.import_mx_start = r.MxStart = set.MxStart;
  o.import_mx_end = r.MxEnd = set.MxEnd;
  lay_out_decay();
}

// The stations of a gradient block; returns the line text.
std::string read_gradient_position(std::string& line) {
  DumpReaderState& s = dump_reader_state();
  ImportState& st = import_state();
  const ImportOptions& o = import_options();
  double r = util::round_half_even(
      checked_number(get_value_after_equals(line), "Receiver location is invalid "));
  const std::string line_text =
      util::format_number(util::leading_number(get_value_after_equals(line)), 0, false);
  const double spacing = checked_number(get_value_after_equals(line), "A Spacing is invalid : ");
  if (st.survey_a_spacing == 0) st.survey_a_spacing = static_cast<float>(std::fabs(spacing));
  const double a = st.survey_a_spacing;
  r += spacing >= 0 ? a / 2 : -a / 2;
  const double h =
      checked_number(get_value_after_equals(line), "The transmitter half-length is invalid ");
  st.import_rx_dipole.ElectrodeA.Station = r - a / 2;
  st.import_rx_dipole.ElectrodeB.Station = r + a / 2;
  ImportDipole& tx = st.import_tx_dipole;
  if (o.import_gradient_tx_given != 0) {
    tx.ElectrodeA.Station = o.import_gradient_c1;
    tx.ElectrodeB.Station = o.import_gradient_c2;
  } else {
    const double start = o.import_oblique_line != 0 ? o.import_oblique_start_station : 0;
    tx.ElectrodeA.Station = start - 2 * h;
    tx.ElectrodeB.Station = start + 2 * h;
  }
  if (o.import_fixed_tx_station == -99999) {
    ImportOptions& writable = import_options();
    writable.import_fixed_tx_station = tx.ElectrodeA.Station;
    writable.import_fixed_tx_line = tx.LineNumber;
    s.fixed_tx_from_file = true;
  }
  s.import_rx_station = r;
  return line_text;
}

std::string read_position(std::string& line, int32_t geometry_type) {
  DumpReaderState& s = dump_reader_state();
  ImportState& st = import_state();
  double t = checked_number(get_value_after_equals(line), "Transmitter location is invalid ");
  double r = checked_number(get_value_after_equals(line), "Receiver location is invalid ");
  const double spacing = checked_number(get_value_after_equals(line), "A Spacing is invalid : ");
  if (st.survey_a_spacing == 0) st.survey_a_spacing = static_cast<float>(std::fabs(spacing));
  const double a = st.survey_a_spacing;
  if (spacing < 0) r -= a;
  const bool dd = geometry_type == 1;
  apply_convention(t, r, a, dd, true);
  set_dipole_stations(t, r, a, dd);
  s.import_tx_station = t;
  s.import_rx_station = r;
  return get_value_after_equals(line);
}

void decode_block(ReaderCall& call, BlockReader& in) {
  DumpReaderState& s = dump_reader_state();
  db::ReadingWithTexts& r = db::current_reading();
  std::string header;
  for (;;) {
    if (call.file->peek() == std::char_traits<char>::eof()) {
      call.status = 1;
      return;
    }
    header = kestrine::text::trim(util::read_text_line(*call.file));
    ++call.line_counter;
    if (header.starts_with("#")) break;
  }
  if (call.file->peek() == std::char_traits<char>::eof()) {
    call.status = 1;
    return;
  }
  if (kestrine::text::ascii_upper_case(header).find("POLE") == std::string::npos)
    throw RecordFailure("The file does not appear to have the correct format : " + header);
  std::string rest = header;
  util::next_token(rest);
  s.import_block_number = util::whole_long(util::leading_number(util::next_token(rest)));
  for (int i = 0; i < 3; ++i) util::next_token(rest);
  const std::string dipole = util::next_token(rest);
  r.ReadingChannel = util::whole_long(checked_number(dipole, "Dipole Number is invalid "));
  r.ReadingDateTime = util::now_date();
  const int32_t geometry_type = choose_array_type(header_array_type(rest));

  read_set_up(in);
  std::string line = in.fetch();
  ImportDipole& tx = import_state().import_tx_dipole;
  const std::string line_text =
      geometry_type == 3 ? read_gradient_position(line) : read_position(line, geometry_type);
  if (tx.LineFixed == 0) {
    tx.Line = line_text;
    if (!line_label_is_numeric(tx.Line))
      throw RecordFailure("The line number is not numeric: " + tx.Line);
  }
  decode_current_tx_line();

  line = in.fetch();
  std::string rho = get_value_after_equals(line);
  // The listing breaks an exponent across a blank: "1.5e 3".
  if (!rho.empty() && rho.back() == 'e' && !line.empty()) rho += line.front();
  r.ApparentResistivity = checked_number(rho, "Apparent Resistivity value is invalid ");

  const ImportOptions& o = import_options();
  line = in.fetch();
  r.PrimaryVoltage = checked_number(get_value_after_equals(line), "Primary Voltage is invalid ") *
                     o.import_vp_scale;
  get_value_after_equals(line);
  r.SelfPotential =
      checked_number(get_value_after_equals(line), "Self Potential value is invalid ");
  r.TransmitterCurrent = static_cast<float>(
      checked_number(get_value_after_equals(line), "Transmitter Current is invalid ") *
      o.import_current_scale);
  unnormalise_primary_voltage(r);

  line = in.fetch();
  r.TotalChargeability =
      checked_number(get_value_after_equals(line), "Total Chargeability value is invalid : ");
  r.SD = checked_number(get_value_after_equals(line), "Standard deviation value is invalid ");

  line.clear();
  const ImportState& st = import_state();
  for (int32_t w = st.window_range_first; w <= st.window_range_last; ++w) {
    if (line.empty()) line = in.fetch();
    const std::string value = get_value_after_equals(line);
    if (!util::is_numeric(value))
      throw RecordFailure("Channel data " + message_number(w) + " value is invalid : " + value);
    const auto v = static_cast<float>(util::leading_number(value));
    r.ReadingData.at(4, w) = r.ReadingData.at(5, w) = r.ReadingData.at(6, w) = v;
  }

  line = in.fetch();
  r.ContactResistance =
      checked_number(get_value_after_equals(line), "Contact Resistance value is invalid ");
  for (int i = 0; i < 3; ++i) util::next_token(line);
  s.elrec.elrec_transmitter_id = kestrine::text::trim(line);

  if (rejected_by_on_time(r.OnTime)) leave_out_reading(ImportReason::OtherOnTime);
  if (!s.left_out) complete_elrec_reading(call);
  call.status = 0;
}

}  // namespace

void decode_elrec_block(ReaderCall& call) {
  start_elrec_record();
  call.status = 0;
  BlockReader in(call);
  try {
    decode_block(call, in);
  } catch (const BlockCutShort&) {
    record_incomplete(call);
  } catch (const RecordFailure& failure) {
    call.status = -2;
    write_status_line("\r\nThere was an error reading the file at block number " +
                      std::to_string(dump_reader_state().import_block_number) + " : " +
                      failure.what() + "\r\n");
  }
}

}  // namespace orvex::import
