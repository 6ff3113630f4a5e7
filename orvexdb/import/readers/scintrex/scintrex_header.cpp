// The header of an IPR-12 block: receiver model, date, job, serial number, operator,
// units, receiver line, Mx window and array type from fixed lines, each holding two
// "name : value" items, and the layout of the groups from the column heading.
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_header_values.h"
#include "import/readers/scintrex/scintrex_readers.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "text/text_basics.h"
#include "util/parsing/text_tokens.h"

#include "base/text.h"

#include <stdexcept>

namespace orvex::import {

namespace {

// A header line cut at its second keyword: the item before it (behind the first
// keyword's ":") and the item from a fixed distance behind it.
struct KeywordItems {
  std::string front;
  std::string back;
};

// The line holding `second`; without it the message names what is missing.
KeywordItems split_at_keyword(const std::string& line, std::string_view second, size_t distance,
                              bool back_to_end, const std::string& missing) {
  const size_t at = line.find(second);
  if (at == std::string::npos) throw ReaderStop(missing);
  KeywordItems items;
  items.front = line.substr(0, at);
  const size_t from = at + distance;
  if (from > line.size()) throw std::out_of_range("The header line is too short for its item");
  const size_t end = back_to_end ? line.size() : line.size() - 1;
  items.back =
      kestrine::text::trim(std::string_view(line).substr(from, end > from ? end - from : 0));
  return items;
}

// The item of the front part, behind its first ":" up to its last character.
std::string front_item(const std::string& front, std::string_view first,
                       const std::string& missing) {
  if (front.find(first) == std::string::npos) throw ReaderStop(missing);
  const size_t colon = front.find(':');
  const size_t from = colon == std::string::npos ? 0 : colon + 1;
  if (front.empty() || from >= front.size())
    throw std::out_of_range("The header item has nothing after its colon");
  return kestrine::text::trim(std::string_view(front).substr(from, front.size() - 1 - from));
}

const std::string& header_line(int32_t index) {
  return dump_reader_state().import_block_lines.at(static_cast<size_t>(index - 1));
}

void decode_mx_window(const std::string& item) {
  db::ReadingWithTexts& r = db::current_reading();
  ImportOptions& o = import_options();
  std::string rest = item;
  const std::string start = util::next_token(rest);
  o.import_mx_start = static_cast<float>(required_number(start, "Mx start time is invalid "));
  r.MxStart = o.import_mx_start;
  const size_t colon = item.find(':');
  std::string end_part =
      kestrine::text::trim(colon == std::string::npos ? item : item.substr(colon + 1));
  const std::string end = util::next_token(end_part);
  o.import_mx_end = static_cast<float>(required_number(end, "Mx end time is invalid "));
  r.MxEnd = o.import_mx_end;
}

}  // namespace

std::string sign_to_direction_suffix(std::string text) {
  if (text.empty()) return text;
  const bool east_west = import_options().import_line_direction == 2;
  if (text.back() == '+') text.back() = east_west ? 'E' : 'N';
  if (text.back() == '-') text.back() = east_west ? 'W' : 'S';
  return text;
}

Ipr12Layout decode_scintrex_header(int32_t& line_index) {
  db::ReadingWithTexts& r = db::current_reading();
  DumpReaderState& s = dump_reader_state();
  ++s.import_block_number;
  line_index = 2;
  {
    std::string model = kestrine::text::trim(header_line(2));
    r.RxModel = kestrine::text::trim(util::next_token(model));
  }

  line_index = 3;
  const KeywordItems date = split_at_keyword(header_line(3), "Date", 7, true,
                                             "Could not find date field on line 3 of header block");
  dump_reader_state().import_survey_date = year_first_date(date.back);
  r.JobNumber =
      front_item(date.front, "Job", "Could not find Job Number on line 3 of header block");

  line_index = 4;
  const KeywordItems serial = split_at_keyword(
      header_line(4), "Serial", 9, false, "Could not find Serial Number on line 4 of header block");
  r.RxSerialNumber = serial.back;
  r.Operator =
      front_item(serial.front, "Oper", "Could not find Operator on line 4 of header block");

  line_index = 5;
  const KeywordItems units = split_at_keyword(header_line(5), "Units", 6, false,
                                              "Could not find Units on line 5 of header block");
  r.Units = units.back;
  const std::string receiver_line =
      front_item(units.front, "P-Line", "Could not find P-Line on line 5 of header block");
  ImportDipole& rx = import_state().import_rx_dipole;
  if (rx.LineFixed == 0) {
    take_file_line(sign_to_direction_suffix(receiver_line), rx.Line, rx.LineNumber);
    rx.Line2 = rx.Line;
    rx.Line2Number = rx.LineNumber;
  }

  line_index = 6;
  const KeywordItems mx = split_at_keyword(
      header_line(6), "Mx", 8, false, "Could not find Mx definition on line 6 of header block");
  decode_mx_window(mx.back);
  const std::string array =
      front_item(mx.front, "Array", "Could not find Array on line 6 of header block");
  const ImportOptions& o = import_options();
  r.SurveyType = o.import_survey_type != 0 ? o.import_survey_type : db::array_type_code(array);
  r.ArrayTypeName = db::array_type_name(r.SurveyType);
  import_options().import_array_name = r.ArrayTypeName;

  line_index = 8;
  const std::string heading = kestrine::base::ascii_upper(header_line(8));
  const bool one_line =
      heading.find("STN") != std::string::npos && heading.find("TIMING") != std::string::npos;
  return one_line ? Ipr12Layout::OneLine : Ipr12Layout::ThreeLines;
}

}  // namespace orvex::import
