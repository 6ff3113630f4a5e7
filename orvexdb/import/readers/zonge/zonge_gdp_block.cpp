#include "import/readers/zonge/zonge_gdp_block.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/zonge/zonge_gdp_data_block.h"

#include "text/text_basics.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/dates/instrument_date.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include "base/text.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace orvex::import {

namespace {

using kestrine::base::trim_blanks;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Takes the next blank-ended token of a header; a header that ends first is an error
// of the block.
std::string header_token(std::string& rest) {
  const size_t blank = rest.find(' ');
  if (blank == std::string::npos) throw std::runtime_error("The header line ends too soon");
  std::string token = rest.substr(0, blank);
  rest = kestrine::text::trim(std::string_view(rest).substr(blank));
  return token;
}

// The date of a header: a token with "-" is year first, a two-digit year in front of the
// first "-" widened; any other token is read as instruments write dates, in the one order
// of day and month of the file's dates, whatever the locale. None when the token is no
// date.
std::optional<double> header_date(std::string token, util::FileDateOrder& dates) {
  int32_t status = 0;
  double date = 0;
  const size_t dash = token.find('-');
  if (dash != std::string::npos) {
    int32_t year = whole_number(file_number(token.substr(0, dash)).value_or(0));
    if (year < 50)
      year += 2000;
    else if (year < 100)
      year += 1900;
    std::string digits = std::to_string(year);
    digits.insert(0, digits.size() < 4 ? 4 - digits.size() : 0, '0');
    token = digits + token.substr(dash);
    date = util::parse_date_time(token, "", util::order_year_month_day, "-", "", status);
    if (status != 0) return std::nullopt;
    return date;
  }
  const util::FileDateOrder::Reading read = dates.read(token);
  if (read.outcome != util::FileDateOrder::Outcome::read) return std::nullopt;
  return std::floor(read.value);
}

// The date token of a block's header line (a "TDIP" or "CR" line long enough to hold its
// tokens); empty for any other line.
std::string header_date_token(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  if (line.size() <= 35) return {};
  const std::string keyword = kestrine::text::trim(line.substr(0, 4));
  if (keyword != "TDIP" && keyword != "CR") return {};
  const std::string rest = kestrine::text::trim(line.substr(9));
  return rest.substr(0, rest.find(' '));
}

bool valid_voltage(const std::string& token) {
  if (file_number(token)) return true;
  return !token.empty() && (token.back() == 'V' || token.back() == 'v') &&
         file_number(std::string_view(token).substr(0, token.size() - 1));
}

// The date, time and voltage of the header; returns the array-type token.
std::string read_header_tokens(const std::string& header, ReaderCall& call) {
  db::ReadingWithTexts& r = db::current_reading();
  std::string rest = kestrine::text::trim(text_columns(header, 10, std::string::npos));
  const std::string date_token = header_token(rest);
  const std::string time_token = header_token(rest);
  std::optional<double> date = header_date(date_token, call.dates);
  if (!date) {
    // The block keeps going on today's date, but the user is told.
    call.reasons.add(ImportReason::UnreadDate);
    add_to_listing("Block ID : " + message_number(dump_reader_state().import_block_number) +
                   " has a date that cannot be read: " + date_token + "\r\n");
    date = std::floor(util::now_date());
  }
  int32_t status = 0;
  const double time =
      util::parse_date_time("", time_token, util::order_year_month_day, "", ":", status);
  // A time that cannot be read keeps the file's date at midnight.
  r.ReadingDateTime = *date + (status == 0 ? time : 0.0);
  const std::string voltage = header_token(rest);
  if (!valid_voltage(voltage)) throw ReaderStop("Survey Voltage is invalid " + voltage);
  return rest.substr(0, rest.find(' '));
}

// A line label from its columns: a letter before and after the number is dropped, the
// direction letter of its own column follows.
std::string setup_line_label(const std::string& line4) {
  std::string label = kestrine::text::trim(text_columns(line4, 16, 8));
  if (label.size() > 1) {
    if (!std::isdigit(static_cast<unsigned char>(label.front()))) label.erase(0, 1);
    if (!label.empty() && !std::isdigit(static_cast<unsigned char>(label.back()))) label.pop_back();
  }
  return kestrine::text::trim(label) + text_columns(line4, 25, 1);
}

double gradient_column(const std::string& line4, size_t first, const char* lead_in) {
  const std::string text = text_columns(line4, first, 8);
  const std::optional<double> value = file_number(text);
  if (!value) throw ReaderStop(std::string(lead_in) + text);
  return whole_number(*value);
}

void decode_setup_block(const std::vector<std::string>& lines, const std::string& array_token) {
  db::ReadingWithTexts& r = db::current_reading();
  const ImportOptions& o = import_options();
  ImportState& st = import_state();
  DumpReaderState& s = dump_reader_state();
  const std::string& line3 = lines[2];
  const std::string& line4 = lines[3];
  r.SurveyType =
      o.import_survey_type != 0 ? o.import_survey_type : db::array_type_code(array_token);
  r.ArrayTypeName = db::array_type_name(r.SurveyType);
  const bool gdp16 = text_columns(line3, 11, 1) == "T";
  r.RxModel = gdp16 ? "GDP-16" : "GDP-32";
  r.Operator = kestrine::text::trim(text_columns(line3, 6, gdp16 ? 5 : 9));
  if (o.import_zonge_tx_dipole_given != 0) {
    r.Dipole = o.import_zonge_tx_dipole;
  } else {
    const size_t mark = line3.find("A-SP");
    std::string rest = mark != std::string::npos ? line3.substr(mark + 4)
                                                 : text_columns(line3, 4, std::string::npos);
    const std::string token = util::next_token(rest);
    const std::optional<double> spacing = file_number(token);
    if (!spacing) throw ReaderStop("A Spacing is invalid : " + token);
    if (*spacing <= 0) throw ReaderStop("A Spacing is not positive : " + token);
    r.Dipole = static_cast<float>(*spacing);
  }
  r.JobNumber = text_columns(line4, 5, 5);
  const std::string label = setup_line_label(line4);
  s.import_file_line_label = label;
  ImportDipole& tx = st.import_tx_dipole;
  ImportDipole& rx = st.import_rx_dipole;
  if (r.ArrayTypeName == "Gradient Array" || r.ArrayTypeName == "RIP") {
    tx.ElectrodeA.Station = gradient_column(line4, 41, "Ax is invalid ");
    tx.ElectrodeB.Station = gradient_column(line4, 53, "Bx is invalid ");
    if (o.import_gradient_tx_given == 0) {
      s.file_gradient_c1 = tx.ElectrodeA.Station;
      s.file_gradient_c2 = tx.ElectrodeB.Station;
    }
  }
  if (tx.LineFixed == 0) tx.Line = label;
  decode_current_tx_line();
  tx.Line2 = tx.Line;
  tx.Line2Number = tx.LineNumber;
  if (rx.LineFixed == 0) {
    rx.Line = tx.Line;
    rx.LineNumber = tx.LineNumber;
  }
  rx.Line2 = rx.Line;
  rx.Line2Number = rx.LineNumber;
}

enum class BlockKind { Setup, Data, Other };

BlockKind block_kind(const std::string& line3) {
  const std::string section = line3.substr(0, 4);
  if (section == "OPER") return BlockKind::Setup;
  if (section != "Tx  " && section != "Ry  ") return BlockKind::Other;
  if (contains(line3, "Sys") || contains(line3, "Cal")) return BlockKind::Other;
  return BlockKind::Data;
}

int32_t decode_block(GdpDataBlock& block, ReaderCall& call, int32_t& reading_counter) {
  db::ReadingWithTexts& r = db::current_reading();
  DumpReaderState& s = dump_reader_state();
  const std::vector<std::string>& lines = block.lines;
  if (lines.size() < 4) throw ReaderStop("Not enough lines in block");
  block.current = 0;
  const std::optional<double> id = file_number(lines[0]);
  if (!id) throw ReaderStop("Block number is not an integer : " + lines[0]);
  s.import_block_number = whole_number(*id);
  block.current = 1;
  const std::string& header = lines[1];
  const std::string keyword =
      header.size() > 4 ? kestrine::text::trim(header.substr(0, 4)) : std::string();
  const bool passed_over = keyword == "SYNC" || keyword == "RPIP";
  if (header.size() <= 35 && !passed_over)
    throw ReaderStop("Survey Line does not contain enough information " + header);
  if (passed_over) return 0;
  if (keyword == "CR") {
    r.DataTypeName = "Frequency Domain";
    r.DataType = db::code(db::DataType::FrequencyDomain);
  } else if (keyword == "TDIP") {
    r.DataTypeName = "Time Domain";
    r.DataType = db::code(db::DataType::TimeDomain);
  } else {
    return 0;
  }
  r.RxSerialNumber = text_columns(header, 5, 4);
  const std::string mark = text_columns(header, 9, 1);
  s.import_skip_reading = mark == "X" || mark == "x";
  const std::string array_token = read_header_tokens(header, call);
  block.current = 2;
  switch (block_kind(lines[2])) {
    case BlockKind::Setup:
      decode_setup_block(lines, array_token);
      return 0;
    case BlockKind::Other:
      return 0;
    case BlockKind::Data:
      break;
  }
  block.frequency_domain = r.DataType == db::DataType::FrequencyDomain;
  // Nothing of an earlier block may reach this block's readings.
  s.gdp_channels.clear();
  read_gdp_channels(block);
  if (!read_gdp_sections(block)) return 0;
  return make_gdp_readings(block, call, reading_counter);
}

}  // namespace

util::FileDateOrder::LookAhead gdp_date_look_ahead(std::istream& in) {
  return [&in] {
    const std::streampos start = in.tellg();
    util::DayMonthOrder order = util::DayMonthOrder::unknown;
    while (order == util::DayMonthOrder::unknown && in.peek() != std::char_traits<char>::eof()) {
      const std::string token = header_date_token(util::read_text_line(in));
      if (token.find('-') == std::string::npos) order = util::shown_date_order(token);
    }
    in.clear();
    in.seekg(start);
    return order;
  };
}

void decode_zonge_block(ReaderCall& call, std::string& message, int32_t& reading_counter,
                        int32_t& status) {
  DumpReaderState& s = dump_reader_state();
  GdpDataBlock block{s.import_block_lines};
  run_block_decoder([&] { return decode_block(block, call, reading_counter); },
                    s.import_zonge_block_count,
                    [&] { return static_cast<double>(block.current + 1); }, message, status);
}

}  // namespace orvex::import
