#include "import/tem/tem_header_items.h"

#include "base/numbers.h"
#include "base/text.h"
#include "import/tem/tem_import_state.h"
#include "import/tem/tem_text.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/numbers/locale_numbers.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace orvex::import {

using kestrine::base::ascii_upper;
using kestrine::base::trim_blanks;

namespace {

// A value held in single precision; none when it is not a number or does not fit.
std::optional<float> single_value(std::string_view value) {
  const std::optional<double> v = tem_number(value);
  if (!v) return std::nullopt;
  const float f = static_cast<float>(*v);
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}

// Applies the value; false when it is empty or invalid (the row's message is then due).
using ApplyValue = std::function<bool(TemHeader&, std::string_view)>;

ApplyValue numeric(float TemHeader::*field) {
  return [field](TemHeader& h, std::string_view value) {
    const std::optional<float> v = single_value(value);
    if (v) h.*field = *v;
    return v.has_value();
  };
}

ApplyValue trimmed_text(std::string TemHeader::*field) {
  return [field](TemHeader& h, std::string_view value) {
    const std::string_view t = trim_blanks(value);
    if (t.empty()) return false;
    h.*field = std::string(t);
    return true;
  };
}

// Read for its check and its message only.
ApplyValue checked_number() {
  return [](TemHeader&, std::string_view value) { return single_value(value).has_value(); };
}

struct HeaderKeyword {
  std::vector<std::string_view> names;
  ApplyValue apply;
  std::string_view message;         // empty: none
  bool message_with_value = false;  // the value follows the message
};

void set_loop_sides(TemHeader& h) {
  h.loop_side_x = h.loop_side;
  h.loop_side_y = h.loop_side;
}

const std::vector<HeaderKeyword>& header_keywords() {
  static const std::vector<HeaderKeyword> table = {
      {{"AZIM", "AZIMUTH"}, numeric(&TemHeader::azimuth), "Azimuth is not correctly defined"},
      {{"BOREHOLE", "HOLE", "LINE", "PROFILE"},
       trimmed_text(&TemHeader::line),
       "Line number is not correctly defined"},
      {{"C", "COMPONENT"},
       [](TemHeader&, std::string_view value) {
         if (value.empty()) return false;
         add_tem_component(value);
         return true;
       },
       "Component is not correctly defined"},
      {{"CHANNELFILE"},
       [](TemHeader&, std::string_view value) {
         const std::string_view t = trim_blanks(value);
         if (t.empty()) return false;
         tem_import_state().tem_channel_file = std::string(t);
         return true;
       },
       "Channel file is not correctly defined ",
       true},
      {{"CONFIG", "CONFIGURATION", "LAYOUT", "TYPE", "SURVEY_TYPE"},
       [](TemHeader& h, std::string_view value) {
         if (trim_blanks(value).empty()) return false;
         h.configuration = tem_configuration_word(value);
         return true;
       },
       "Configuration is not correctly defined"},
      {{"CURR", "CURRENT"},
       [](TemHeader& h, std::string_view value) {
         if (const auto v = single_value(value)) h.tx_current = *v;
         return true;  // a current that is no number is passed over without a word
       },
       ""},
      {{"DATATYPE"},
       [](TemHeader&, std::string_view value) { return !trim_blanks(value).empty(); },
       "Data type is not correctly defined"},
      {{"DELAY", "DEL"}, numeric(&TemHeader::delay), "DELAY is invalid ", true},
      {{"DATE"},
       [](TemHeader& h, std::string_view value) {
         if (value.empty()) return false;
         // Day, month and year of two digits each; a text that is no date (31 February
         // among them) leaves it.
         double date = h.date;
         int32_t status = -1;
         if (value.size() >= 6) util::parse_ddmmyy_date(value.substr(0, 6), date, status);
         if (status == 0 && util::date_parts(date).day == util::leading_number(value.substr(0, 2)))
           h.date = date;
         return true;
       },
       "Date is not correctly defined"},
      {{"DEPTH"}, numeric(&TemHeader::depth), "Depth is not correctly defined"},
      {{"DIP"}, numeric(&TemHeader::dip), "Dip is not correctly defined"},
      {{"DIST", "DIST_ABS", "DISTANCE"},
       numeric(&TemHeader::distance),
       "Distance is not correctly defined"},
      {{"EAST", "X"}, numeric(&TemHeader::easting), "Easting is not correctly defined"},
      {{"NORTH", "Y", "NRTH"}, numeric(&TemHeader::northing), "Northing is not correctly defined"},
      {{"ELEV", "ELEVATION", "Z", "LEVEL", "RL"},
       numeric(&TemHeader::elevation),
       "Elevation is not correctly defined"},
      {{"F", "FREQUENCY", "SAMPLERATE"},
       trimmed_text(&TemHeader::frequency_text),
       "Frequency is not correctly defined"},
      {{"G", "GAIN"},
       [](TemHeader& h, std::string_view value) {
         if (trim_blanks(value).empty()) return false;
         const std::optional<float> v = single_value(value);
         if (!v) throw TemReadFailure("the gain " + std::string(value) + " is not a number");
         h.gain = *v;
         return true;
       },
       "Gain is not correctly defined"},
      {{"INIT", "INIT_DELAY", "INITDELAY", "RXDELAY"},
       numeric(&TemHeader::initial_delay),
       "Initial delay is not correctly defined"},
      {{"INST", "INSTRUMENT", "TEMINST"},
       trimmed_text(&TemHeader::instrument),
       "Instrument is not correctly defined"},
      {{"JOBNUM"}, trimmed_text(&TemHeader::job_number), "Job number is not correctly defined"},
      {{"LOOP"}, trimmed_text(&TemHeader::loop_number), "Loop number is not correctly defined"},
      {{"LOOPAREA", "TXAREA"},
       [](TemHeader& h, std::string_view value) {
         // A negative area has no side: it is as invalid as one that is no number.
         const std::optional<float> v = single_value(value);
         if (!v || *v < 0) return false;
         h.loop_area = *v;
         if (!(h.loop_side > 0)) h.loop_side = std::sqrt(h.loop_area);
         set_loop_sides(h);
         return true;
       },
       "Tx area is not correctly defined"},
      {{"LSIDE"},
       [](TemHeader& h, std::string_view value) {
         const std::optional<float> v = single_value(value);
         if (!v) return false;
         h.loop_side = *v;
         set_loop_sides(h);
         return true;
       },
       "Loop side is not correctly defined"},
      {{"NCH", "NUMTIMES"}, checked_number(), "Number of times is not correctly defined"},
      {{"OFFTIME"}, numeric(&TemHeader::off_time), "Transmitter offtime is not correctly defined"},
      {{"ONTIME"}, numeric(&TemHeader::on_time), "Transmitter ontime is not correctly defined"},
      {{"PROJECT"}, trimmed_text(&TemHeader::project), "Project is not correctly defined"},
      {{"RAMP", "RMP", "TURNOFF"},
       numeric(&TemHeader::turn_off_time),
       "Transmitter turnoff time is not correctly defined"},
      {{"READING", "SOUNDING", "STATION", "STN"},
       trimmed_text(&TemHeader::station),
       "Station number is not correctly defined"},
      {{"RISETIME", "TURNON"},
       numeric(&TemHeader::turn_on_time),
       "Transmitter turnon time is not correctly defined"},
      {{"RXAREA"}, numeric(&TemHeader::rx_area), "Transmitter area is not correctly defined"},
      {{"TX_TYPE"}, trimmed_text(&TemHeader::tx_model), "Tx model is not correctly defined"},
      {{"UNITS"}, trimmed_text(&TemHeader::units), "Units is not correctly defined"},
      {{"WIDTH"}, numeric(&TemHeader::width), "WIDTH is invalid ", true},
      {{"XCOLLAR"}, numeric(&TemHeader::collar_x), "X collar location is not correctly defined"},
      {{"YCOLLAR"}, numeric(&TemHeader::collar_y), "Y collar location is not correctly defined"},
      {{"ZCOLLAR"}, numeric(&TemHeader::collar_z), "Z collar location is not correctly defined"},
  };
  return table;
}

const HeaderKeyword* find_keyword(std::string_view keyword) {
  for (const HeaderKeyword& row : header_keywords())
    for (std::string_view name : row.names)
      if (name == keyword) return &row;
  return nullptr;
}

// LV + vertex number + axis letter: one coordinate of one loop vertex.
void parse_loop_vertex(const std::string& keyword, std::string_view value) {
  const std::optional<float> v = single_value(value);
  if (!v) {
    show_tem_message(keyword + "loop vertex location is not correctly defined");
    return;
  }
  const char axis_letter = keyword.back();
  const int axis = axis_letter == 'X' ? 0 : axis_letter == 'Y' ? 1 : axis_letter == 'Z' ? 2 : -1;
  if (axis < 0 || keyword.size() < 3) {
    show_tem_message(keyword +
                     "loop vertex location is not correctly defined: must end in X, Y or Z");
    return;
  }
  const double number =
      util::round_half_even(util::leading_number(keyword.substr(2, keyword.size() - 3)));
  if (number < 0 || number > kMaxTemVertex)
    throw TemReadFailure("the loop vertex of " + keyword + " is not one of 0 to 32");
  const auto vertex = static_cast<int32_t>(number);
  TemImportState& s = tem_import_state();
  s.tem_loop_vertices[static_cast<size_t>(vertex)][static_cast<size_t>(axis)] = *v;
  if (vertex > s.tem_header.max_vertex) s.tem_header.max_vertex = vertex;
}

}  // namespace

std::string tem_configuration_word(std::string_view value) {
  const std::string v = ascii_upper(value);
  const auto begins = [&](std::initializer_list<std::string_view> prefixes) {
    for (std::string_view p : prefixes)
      if (v.starts_with(p)) return true;
    return false;
  };
  const auto holds = [&](std::string_view part) { return v.find(part) != std::string::npos; };
  if (begins({"COIN"})) return "COINCIDENT";
  if (begins({"DOWN", "DRIL", "BORE"}) || holds("DHR")) return "DOWNHOLE";
  if (begins({"FIX"}) || holds("SRX")) return "FIXEDLOOP";
  if (begins({"MOV"})) return "MOVINGLOOP";
  if (begins({"IN"}) || holds("ILR")) return "INLOOP";
  if (begins({"SLN"})) return "SLINGRAM";
  return std::string(trim_blanks(v));
}

void add_tem_component(std::string_view name) {
  if (name.empty()) return;
  std::vector<std::string>& list = tem_import_state().tem_components;
  for (const std::string& known : list)
    if (kestrine::base::equal_ignoring_ascii_case(known, name)) return;
  if (static_cast<int32_t>(list.size()) == kMaxTemComponents)
    throw TemReadFailure("more than 64 components (" + std::string(name) + ")");
  list.emplace_back(name);
}

void parse_tem_header_item(std::string_view item) {
  // Positions as the format counts them, from 1; a separator first or last makes the
  // whole item a keyword that matches none.
  const size_t found = item.find_first_of(" ;:=\t");
  const size_t p = found == std::string_view::npos ? item.size() : found + 1;
  std::string keyword;
  std::string_view value;
  if (p > 1 && p < item.size()) {
    keyword = ascii_upper(item.substr(0, p - 1));
    value = item.substr(p);
  } else {
    keyword = ascii_upper(item);
  }
  TemHeader& h = tem_import_state().tem_header;
  if (const HeaderKeyword* row = find_keyword(keyword)) {
    if (!row->apply(h, value) && !row->message.empty())
      show_tem_message(std::string(row->message) +
                       (row->message_with_value ? std::string(value) : std::string()));
    return;
  }
  if (keyword.starts_with("LV")) parse_loop_vertex(keyword, value);
  // Any other keyword, those beginning CH among them, is passed over.
}

void parse_tem_header_line(std::string_view text) {
  std::string rest(kestrine::base::trim_white(text));
  while (!rest.empty()) {
    size_t p = rest.find_first_of(" \t");
    p = p == std::string::npos ? rest.size() : p + 1;  // from 1, as the format counts
    const std::string upper = ascii_upper(rest);
    if (upper.starts_with("CHANNELFILE")) {
      const size_t chn = upper.find(".CHN");
      if (chn != std::string::npos) p = chn + 4 + 1;
    }
    if (p > 1 && p < rest.size()) {
      const std::string item = rest.substr(0, p - 1);
      rest = std::string(kestrine::base::trim_white(std::string_view(rest).substr(p)));
      parse_tem_header_item(item);
    } else {
      const std::string item = rest;
      rest.clear();
      parse_tem_header_item(item);
    }
  }
}

void apply_tem_loop_rectangle() {
  TemImportState& s = tem_import_state();
  TemHeader& h = s.tem_header;
  if (h.max_vertex != 4) return;
  const auto& v = s.tem_loop_vertices;
  h.loop_side_x = std::fabs(v[2][0] - v[1][0]);
  h.loop_side_y = std::fabs(v[3][1] - v[2][1]);
  h.loop_area = h.loop_side_x * h.loop_side_y;
  h.loop_centre_x = (v[1][0] + v[2][0]) / 2;
  h.loop_centre_y = (v[2][1] + v[3][1]) / 2;
}

}  // namespace orvex::import
