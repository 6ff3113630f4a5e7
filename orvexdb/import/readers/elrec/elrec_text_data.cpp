#include "import/readers/elrec/elrec_text_data.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_text_helpers.h"
#include "import/readers/elrec/elrec_denormalise.h"
#include "import/readers/elrec/elrec_record_common.h"
#include "import/readers/dump/reading_listing.h"
#include "processing/window_sets/builtin_windows.h"
#include "processing/processing_state.h"
#include "processing/window_sets/time_window_set.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"
#include "util/dates/day_count.h"
#include "util/dates/instrument_date.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_text.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include <cmath>

namespace orvex::import {

namespace {

struct RecordCutShort {};

double whole(double value) { return util::round_half_even(value); }

class TextRecordReader {
 public:
  explicit TextRecordReader(ReaderCall& call) : call_(call) {}

  // The next non-blank line; `shown` makes it the text of a failure box.
  std::string fetch(bool shown = true) {
    std::string line = read_next_nonblank_line(*call_.file);
    if (line.empty()) throw RecordCutShort{};
    ++call_.line_counter;
    if (shown) shown_line = line;
    return line;
  }
  std::string shown_line;

 private:
  ReaderCall& call_;
};

struct ArrayMatch {
  const char* text;
  db::SurveyType type;
};

// The array type of the array line. The file decides with the spaced variants, in its
// own order; a type asked for in the import window is checked without them.
int32_t array_type_of(const std::string& line, bool file_decides) {
  static const ArrayMatch kFileDecides[] = {{"Pole Dipole", db::SurveyType::PoleDipole},
                                            {"Pole - Dipole", db::SurveyType::PoleDipole},
                                            {"Grad", db::SurveyType::GradientArray},
                                            {"Pole Pole", db::SurveyType::PolePole},
                                            {"Pole - Pole", db::SurveyType::PolePole},
                                            {"RIP", db::SurveyType::Rip},
                                            {"CSEM", db::SurveyType::Csem}};
  static const ArrayMatch kAskedFor[] = {{"Grad", db::SurveyType::GradientArray},
                                         {"Pole Dipole", db::SurveyType::PoleDipole},
                                         {"Pole Pole", db::SurveyType::PolePole},
                                         {"RIP", db::SurveyType::Rip},
                                         {"CSEM", db::SurveyType::Csem}};
  const auto matches = [&](const auto& table) {
    for (const ArrayMatch& m : table)
      if (line.find(m.text) != std::string::npos) return db::code(m.type);
    return db::code(db::SurveyType::DipoleDipole);
  };
  return file_decides ? matches(kFileDecides) : matches(kAskedFor);
}

void choose_array_type(const std::string& line) {
  ImportOptions& o = import_options();
  db::ReadingWithTexts& r = db::current_reading();
  if (o.import_survey_type == 0) {
    r.SurveyType = array_type_of(line, true);
    r.ArrayTypeName = o.import_array_name = db::array_type_name(r.SurveyType);
  } else if (o.import_ignore_other_arrays != 0) {
    const int32_t code = array_type_of(line, false);
    if (code == o.import_survey_type) {
      r.SurveyType = code;
      r.ArrayTypeName = db::array_type_name(code);
    } else {
      leave_out_reading(ImportReason::OtherArrayType);
    }
  } else {
    r.SurveyType = o.import_survey_type;
    r.ArrayTypeName = o.import_array_name = db::array_type_name(o.import_survey_type);
  }
}

bool read_header(ReaderCall& call) {
  DumpReaderState& s = dump_reader_state();
  std::string header;
  while (call.file->peek() != std::char_traits<char>::eof()) {
    header = kestrine::text::trim(util::read_text_line(*call.file));
    ++call.line_counter;
    // A "no data" remark is not a record.
    if (header.find("no d") != std::string::npos) header.clear();
    if (header.starts_with("#")) break;
  }
  if (call.file->peek() == std::char_traits<char>::eof()) return false;
  db::ReadingWithTexts& r = db::current_reading();
  r.ReadingDateTime = util::now_date();
  std::string rest = kestrine::text::trim(std::string_view(header).substr(1));
  const std::string number_text = util::next_token(rest);
  if (!util::is_numeric(number_text)) {
    ++s.import_block_number;
    return true;
  }
  s.import_block_number = util::whole_long(util::leading_number(number_text));
  // The rest of the line is the date and time, read as instruments write them: the
  // file's one order of day and month, not the locale's.
  if (rest.empty()) return true;
  const util::FileDateOrder::Reading when = call.dates.read(rest);
  if (when.outcome == util::FileDateOrder::Outcome::read)
    r.ReadingDateTime = when.value;
  else
    call.reasons.add(ImportReason::UnreadDate);
  return true;
}

// The record number and the date of a "#" header line, as read_header takes them; an
// empty date for any other line.
std::string header_date_text(const std::string& raw) {
  const std::string line = kestrine::text::trim(raw);
  if (!line.starts_with("#") || line.find("no d") != std::string::npos) return {};
  std::string rest = kestrine::text::trim(std::string_view(line).substr(1));
  if (!util::is_numeric(util::next_token(rest))) return {};
  return util::next_token(rest);
}

// Items of windows first to last, starting on a fresh line; each is stored by `put`.
template <typename Put>
void read_window_items(TextRecordReader& in, const char* what, Put put) {
  const ImportState& st = import_state();
  std::string line;
  for (int32_t w = st.window_range_first; w <= st.window_range_last; ++w) {
    if (line.empty()) line = in.fetch();
    const std::string item = next_keyword_value(line);
    if (!util::is_numeric(item))
      throw RecordFailure(std::string(what) + message_number(w) + " value is invalid : " + item);
    put(w, static_cast<float>(util::leading_number(item)));
  }
}

void read_record(ReaderCall& call, TextRecordReader& in) {
  DumpReaderState& s = dump_reader_state();
  ImportState& st = import_state();
  ImportOptions& o = import_options();
  db::ReadingWithTexts& r = db::current_reading();

  std::string line = in.fetch();
  std::string word = next_keyword_value(line);
  if (kestrine::text::ascii_upper_case(word) != "DIPOLE")
    throw RecordFailure("The file does not appear to have the correct format : " + line);
  r.ReadingChannel =
      util::whole_long(checked_number(next_keyword_value(line), "Channel Number is invalid "));
  next_keyword_value(line);
  s.elrec.elrec_transmitter_id = kestrine::text::trim(next_keyword_value(line));

  choose_array_type(in.fetch());

  line = in.fetch();
  r.PrimaryVoltage =
      checked_number(next_keyword_value(line), "Primary Voltage is invalid ") * o.import_vp_scale;
  r.SelfPotential = checked_number(next_keyword_value(line), "Self Potential value is invalid ");
  r.TransmitterCurrent = static_cast<float>(
      checked_number(next_keyword_value(line), "Transmitter Current is invalid ") *
      o.import_current_scale);
  r.ContactResistance =
      checked_number(next_keyword_value(line), "Contact Resistance value is invalid ");
  unnormalise_primary_voltage(r);

  line = in.fetch();
  const std::string result_line = line;
  const std::string rho = next_keyword_value(line);
  r.ApparentResistivity = util::is_numeric(rho) ? util::leading_number(rho) : -99999;
  while (!line.starts_with("M") && !line.starts_with("N")) {
    if (line.empty()) throw RecordFailure("The data line could not be decoded : " + result_line);
    util::next_token(line);
  }
  r.TotalChargeability =
      checked_number(next_keyword_value(line), "Total Chargeability value is invalid : ");
  std::string sd = next_keyword_value(line);
  if (sd.ends_with("%")) sd.pop_back();
  r.SD = checked_number(sd, "Standard deviation value is invalid ");

  processing::set_elrec_windows(1);
  lay_out_decay();
  read_window_items(in, "Channel data ", [&](int32_t w, float v) {
    r.ReadingData.at(4, w) = r.ReadingData.at(5, w) = r.ReadingData.at(6, w) = v;
  });

  line = in.fetch();
  processing::TimeWindowSet& set = processing::current_window_set();
  r.RepeatCount =
      util::whole_long(checked_number(next_keyword_value(line), "Number of Cycles is invalid "));
  const std::string on_time = next_keyword_value(line);
  r.OnTime = static_cast<float>(checked_number(on_time, "On-time value is invalid "));
  if (r.OnTime <= 0) throw RecordFailure("On-time is not positive " + on_time);
  const double integration =
      checked_number(next_keyword_value(line), "Chargeability integration time value is invalid ");
  set.FirstDelay =
      static_cast<float>(checked_number(next_keyword_value(line), "Offset time value is invalid "));
  o.import_mx_start = r.MxStart = set.MxStart;
  o.import_mx_end = r.MxEnd = static_cast<float>(set.MxStart + integration);

  read_window_items(in, "Channel time ", [&](int32_t w, float v) {
    set.Widths.at(static_cast<std::size_t>(w - 1)) = v;
  });
  processing::apply_centre_rule(set);
  rewrite_decay_times();

  in.fetch();
  line = in.fetch();
  const bool gradient = r.ArrayTypeName == "Gradient Array";
  const bool dd = r.ArrayTypeName == "Dipole-Dipole";
  double t = 0;
  double rx = 0;
  bool line_positions = false;
  std::string rx_line_text;
  if (gradient) {
    rx = whole(checked_number(next_keyword_value(line), "Receiver location is invalid "));
    line_positions = kestrine::text::ascii_upper_case(line).starts_with("LI.P");
    rx_line_text = util::format_number(util::leading_number(next_keyword_value(line)), 0, false);
  } else {
    t = whole(checked_number(next_keyword_value(line), "Transmitter location is invalid "));
    rx = whole(checked_number(next_keyword_value(line), "Receiver location is invalid "));
  }

  line = in.fetch();
  const double spacing = checked_number(next_keyword_value(line), "A Spacing is invalid : ");
  const double a = std::fabs(spacing);
  st.survey_a_spacing = static_cast<float>(a);
  ImportDipole& tx = st.import_tx_dipole;
  ImportDipole& rxd = st.import_rx_dipole;
  if (!gradient) {
    apply_convention(t, rx, a, dd, false);
    set_dipole_stations(t, rx, a, dd);
    const std::string label = next_keyword_value(line);
    if (tx.LineFixed == 0) {
      tx.Line = label;
      if (!line_label_is_numeric(label))
        throw RecordFailure("The line number is not numeric: " + label);
    }
    if (rxd.LineFixed == 0) {
      rxd.Line = label;
      rxd.LineNumber = util::leading_number(label);
    }
  } else {
    rx += spacing >= 0 ? a / 2 : -a / 2;
    rxd.ElectrodeA.Station = rx - a / 2;
    rxd.ElectrodeB.Station = rx + a / 2;
    if (line_positions) {
      tx.ElectrodeA.Station =
          checked_number(next_keyword_value(line), "The transmitter c1 location is invalid ");
      std::string c2_line = in.fetch(false);
      tx.ElectrodeB.Station =
          checked_number(next_keyword_value(c2_line), "The transmitter c2 location is invalid ");
      tx.Line = next_keyword_value(c2_line);
      tx.LineNumber = checked_number(tx.Line, "The Tx line number is not numeric: ");
    } else {
      const auto h = static_cast<float>(
          checked_number(next_keyword_value(line), "The transmitter half-length is invalid "));
      tx.ElectrodeA.Station = -h;
      tx.ElectrodeB.Station = h;
      if (tx.LineFixed == 0) tx.Line = "0";
    }
    rxd.Line = rx_line_text;
    rxd.LineNumber = checked_number(rx_line_text, "The line number is not numeric: ");
    if (o.import_gradient_tx_given != 0) {
      tx.ElectrodeA.Station = o.import_gradient_c1;
      tx.ElectrodeB.Station = o.import_gradient_c2;
    }
  }
  s.import_tx_station = t;
  s.import_rx_station = rx;

  if (rejected_by_on_time(r.OnTime)) leave_out_reading(ImportReason::OtherOnTime);
  if (s.left_out) return;
  if (o.import_elrec_denormalise != 0) denormalise_elrec_values(r.OnTime);
  decode_current_tx_line();
  complete_elrec_reading(call);
}

}  // namespace

util::FileDateOrder::LookAhead elrec_text_date_look_ahead(std::istream& in) {
  return [&in] {
    const std::streampos start = in.tellg();
    util::DayMonthOrder order = util::DayMonthOrder::unknown;
    while (order == util::DayMonthOrder::unknown && in.peek() != std::char_traits<char>::eof())
      order = util::shown_date_order(header_date_text(util::read_text_line(in)));
    in.clear();
    in.seekg(start);
    return order;
  };
}

void read_elrec_text_record(ReaderCall& call) {
  start_elrec_record();
  call.status = 0;
  if (!read_header(call)) {
    call.status = 1;
    return;
  }
  TextRecordReader in(call);
  try {
    read_record(call, in);
  } catch (const RecordCutShort&) {
    record_incomplete(call);
  } catch (const RecordFailure& failure) {
    flush_listing();
    kestrine::prompt::message_box(in.shown_line,
                                  "An error occurred decoding line  " +
                                      std::to_string(call.line_counter) + " " + failure.what(),
                                  kestrine::prompt::Buttons::OkCancel);
    call.status = -2;
  }
}

}  // namespace orvex::import
