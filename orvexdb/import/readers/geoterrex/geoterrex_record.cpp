// A Geoterrex record: line 1 holds the record number, the two dipoles as station codes
// (12N13N) and the measured values; line 2 the dipole centres and the ten windows.
#include "import/readers/dump/dump_reader_checks.h"
#include "db/readings/survey_types.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_text_helpers.h"
#include "import/readers/geoterrex/geoterrex_readers.h"
#include "import/readers/dump/reading_completion.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/scintrex/scintrex_dipole_reading.h"
#include "import/readers/zonge/zonge_windows.h"

#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "util/numbers/number_text.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_tokens.h"

#include "base/numbers.h"
#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace orvex::import {

namespace {

constexpr double kFileNull = 99999;

double spacing() {
  const float a = import_state().survey_a_spacing;
  if (a == 0) throw std::domain_error("The dipole spacing is not known");
  return a;
}

// One station code off the front of a dipole item: digits and a direction letter.
double take_station_code(std::string& token, const std::string& message) {
  std::string digits;
  while (!token.empty() && std::isdigit(static_cast<unsigned char>(token.front()))) {
    digits += token.front();
    token.erase(0, 1);
  }
  if (token.empty()) throw ReaderStop(message);
  const char letter = token.front();
  token.erase(0, 1);
  const double value = kestrine::base::parse_free_form_real(digits).value_or(0);
  return (letter == 'S' || letter == 'W' ? -value : value) * spacing();
}

struct DipoleCodes {
  std::string token;
  double first = 0;
  double second = 0;
};

DipoleCodes take_dipole(std::string& line, const char* first_message, const char* second_message) {
  DipoleCodes d;
  d.token = util::next_token(line);
  std::string rest = d.token;
  d.first = take_station_code(rest, first_message);
  if (rest.empty()) throw std::invalid_argument("The dipole item ends after its first station");
  d.second = take_station_code(rest, second_message);
  return d;
}

std::string decodes_to(const char* name, const DipoleCodes& d) {
  return std::string(name) + d.token +
         " decodes to : " + util::pad_left(util::format_number(d.first, 1, false), 10) +
         util::pad_left(util::format_number(d.second, 1, false), 10) + "\r";
}

void check_n_level(const DipoleCodes& tx, const DipoleCodes& rx) {
  const db::ReadingWithTexts& r = db::current_reading();
  const double a = spacing();
  const double d = std::fabs(std::min(tx.first, tx.second) - std::min(rx.first, rx.second));
  const int32_t expected =
      whole_number(r.SurveyType == db::SurveyType::DipoleDipole ? (d - a) / a : d / a);
  if (expected == static_cast<int32_t>(r.NLevel)) return;
  add_to_listing("\r\r" + decodes_to("Tx dipole: ", tx) + decodes_to("Rx dipole: ", rx) + "\r");
  throw ReaderStop("The n level is not correct for record number : " +
                   message_number(dump_reader_state().import_block_number));
}

// A dipole centre of line 2: a number and a direction letter.
double centre(std::string& line) {
  const std::string item = util::next_token(line);
  if (item.empty()) throw std::invalid_argument("The dipole centre is missing");
  const double value = file_number(std::string_view(item).substr(0, item.size() - 1)).value_or(0);
  return item.back() == 'S' || item.back() == 'W' ? -value : value;
}

void decode_line_one(std::string line) {
  db::ReadingWithTexts& r = db::current_reading();
  const ImportOptions& o = import_options();
  dump_reader_state().import_block_number =
      whole_number(required_number(util::next_token(line), "Record number is invalid "));
  const DipoleCodes tx = take_dipole(line, "Transmitter C1 location is invalid ",
                                     "Transmitter C2 location is invalid ");
  const DipoleCodes rx =
      take_dipole(line, "Receiver P1 location is invalid ", "Receiver P2 location is invalid ");
  r.NLevel = whole_number(required_number(get_value_after_equals(line), "N spacing is invalid "));
  check_n_level(tx, rx);
  r.RepeatCount =
      whole_number(required_number(get_value_after_equals(line), "Number of Cycles is invalid "));
  r.SelfPotential = static_cast<float>(
      required_number(get_value_after_equals(line), "Self Potential value is invalid "));
  const double vp = static_cast<float>(
      required_number(get_value_after_equals(line), "Primary Voltage is invalid "));
  r.PrimaryVoltage = vp == kFileNull ? vp : static_cast<float>(vp * o.import_vp_scale);
  r.TransmitterCurrent = static_cast<float>(
      required_number(get_value_after_equals(line), "Transmitter Current is invalid ") *
      o.import_current_scale);
  if (r.PrimaryVoltage != kFileNull) unnormalise_primary_voltage(r);
  r.ApparentResistivity = static_cast<float>(
      required_number(get_value_after_equals(line), "Apparent Resistivity value is invalid "));
  std::string chargeability = get_value_after_equals(line);
  chargeability = chargeability.substr(0, chargeability.find('/'));
  r.TotalChargeability =
      static_cast<float>(required_number(chargeability, "Total Chargeability value is invalid : "));
  r.UseIP = kestrine::base::trim_blanks(line) == "99999" ? 0 : -1;
}

void decode_line_two(std::string line) {
  db::ReadingWithTexts& r = db::current_reading();
  const double half = import_state().survey_a_spacing / 2.0;
  const double tx = centre(line);
  const double rx = centre(line);
  set_electrode_stations(tx - half, tx + half, rx - half, rx + half);
  for (int32_t k = 1; k <= r.ReadingData.windows(); ++k) {
    const std::string token = util::next_token(line);
    const auto value = file_number(token);
    if (!value)
      throw ReaderStop("Channel data " + message_number(k) + " value is invalid : " + token);
    if (token == "99999") continue;
    for (int row = 4; row <= 6; ++row) r.ReadingData.at(row, k) = static_cast<float>(*value);
  }
}

}  // namespace

int32_t decode_geoterrex_record(ReaderCall& call, int32_t& reading_counter, int32_t& line_index) {
  const auto& lines = dump_reader_state().import_block_lines;
  const db::ReadingWithTexts& r = db::current_reading();
  set_electrode_stations(db::kNullValue, db::kNullValue, db::kNullValue, db::kNullValue);
  // Rows 4 to 6 start empty for every record; rows 1 and 2 are the header's windows.
  start_decay_from_window_set();
  line_index = 1;
  decode_line_one(lines.at(0));
  line_index = 2;
  decode_line_two(lines.at(1));
  const bool storable = r.PrimaryVoltage != kFileNull && r.TotalChargeability != kFileNull;
  return finish_dump_reading(call, reading_counter, storable) == 0 ? 0 : -1;
}

}  // namespace orvex::import
