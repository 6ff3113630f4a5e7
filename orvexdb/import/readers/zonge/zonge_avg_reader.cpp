// Reading an AVG file: header keywords fix the column layout and the spacing; the data
// lines that follow are gathered into blocks of one place each.
#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/zonge/zonge_avg_block.h"
#include "import/readers/zonge/zonge_file.h"
#include "import/readers/zonge/zonge_readers.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include "base/text.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace orvex::import {

namespace {

constexpr size_t kMaxBlockLines = 64;
constexpr std::string_view kAvgHeading =
    "     Tx_line    Tx2_line     Rx_line    Rx2_line        c1        c2        p1        p2"
    "        Vp       TxI    Res        Phase\r\n";

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool blank(std::string_view line) { return kestrine::base::trim_blanks(line).empty(); }

// The header keywords and the layout they set.
struct AvgHeader {
  int32_t layout = kAvgPlain;
  float line_azimuth = 0;
  bool skip_first_column = false;
  std::string value;  // the text after the last "=" read
};

// Where a data line stands: its Tx and Rx locations and their second values.
struct AvgPlace {
  double tx = 0, tx2 = 0, rx = 0, rx2 = 0;
  double frequency = -1;
};

class AvgFileReader {
 public:
  AvgFileReader(ReaderCall& call, std::istream& in) : call_(call), in_(in) {}

  // Returns the message that ends the file, empty when none.
  std::string read();

 private:
  bool at_end() { return in_.peek() == std::char_traits<char>::eof(); }
  std::string next_line();
  std::string next_nonblank_line();
  // False when the header line is not a keyword line (a candidate data line).
  bool read_keyword(const std::string& line);
  bool is_data_line(const std::string& line) const;
  AvgPlace place_of(const std::string& line) const;
  std::string collect_blocks(std::string line);

  ReaderCall& call_;
  std::istream& in_;
  AvgHeader header_;
};

std::string AvgFileReader::next_line() {
  std::string line = util::read_text_line(in_);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  ++call_.line_counter;
  if (header_.skip_first_column) util::next_token(line);
  return line;
}

std::string AvgFileReader::next_nonblank_line() {
  std::string line;
  do {
    line = next_line();
  } while (blank(line) && !at_end());
  return line;
}

bool AvgFileReader::read_keyword(const std::string& line) {
  db::ReadingWithTexts& r = db::current_reading();
  const ImportOptions& o = import_options();
  const size_t equals = line.find('=');
  if (equals != std::string::npos)
    header_.value =
        std::string(kestrine::base::trim_blanks(std::string_view(line).substr(equals + 1)));
  const std::string upper = kestrine::base::ascii_upper(line);
  if (contains(upper, "ARRAY")) {
    r.SurveyType =
        o.import_survey_type != 0 ? o.import_survey_type : db::array_type_code(header_.value);
    r.ArrayTypeName = db::array_type_name(r.SurveyType);
  } else if (contains(upper, "TX.GDPSTN") || contains(upper, "RX.GDPSTN")) {
    header_.layout = kAvgGdpStations;
  } else if (contains(upper, "LINE.AZIMUTH")) {
    const std::optional<double> azimuth = file_number(header_.value);
    if (!azimuth) throw ReaderStop("The line azimuth is invalid : " + header_.value);
    header_.line_azimuth = static_cast<float>(*azimuth);
  } else if (contains(upper, "ASPACE") || contains(upper, "STN.INC")) {
    if (contains(upper, "STN.INC")) header_.layout = kAvgStationIncrement;
    std::string value = header_.value;
    while (!value.empty() && !std::isdigit(static_cast<unsigned char>(value.back())))
      value.pop_back();
    if (value.empty()) throw std::runtime_error("The A-spacing holds no number");
    const std::optional<double> spacing = file_number(value);
    if (!spacing) throw ReaderStop("The A-spacing is invalid : " + value);
    if (*spacing <= 0) throw ReaderStop("The A-spacing is not positive : " + value);
    r.Dipole = static_cast<float>(*spacing);
  } else if (contains(upper, "SKP")) {
    if (upper.starts_with("LINE")) header_.skip_first_column = true;
  } else {
    return false;
  }
  return true;
}

bool AvgFileReader::is_data_line(const std::string& line) const {
  const std::string_view head = std::string_view(line).substr(0, 2);
  if (head == "1 " || head == "2 ") return true;
  return header_.layout != kAvgPlain && file_number(head).has_value();
}

AvgPlace AvgFileReader::place_of(const std::string& line) const {
  std::string rest = line;
  std::vector<std::string> tokens;
  while (!kestrine::base::trim_blanks(rest).empty()) tokens.push_back(util::next_token(rest));
  auto token = [&tokens](size_t number) {
    return number >= 1 && number <= tokens.size() ? tokens[number - 1] : std::string();
  };
  const bool turned = header_.line_azimuth != 0;
  size_t tx = 2, rx = 3, tx2 = 0, rx2 = 0;
  if (header_.layout == kAvgStationIncrement) {
    tx = turned ? 5 : 1;
    rx = turned ? 7 : 3;
  } else if (header_.layout == kAvgGdpStations) {
    tx = turned ? 7 : 3;
    tx2 = tx + 1;
    rx = tx + 2;
    rx2 = tx + 3;
  }
  AvgPlace place;
  const std::optional<double> tx_value = file_number(token(tx));
  if (!tx_value) throw ReaderStop("The Tx location is invalid " + token(tx));
  const std::optional<double> rx_value = file_number(token(rx));
  if (!rx_value) throw ReaderStop("The Rx location is invalid " + token(rx));
  place.tx = *tx_value;
  place.rx = *rx_value;
  if (tx2 != 0) {
    place.tx2 = util::leading_number(token(tx2));
    place.rx2 = util::leading_number(token(rx2));
    place.frequency = util::leading_number(token(19));
  }
  return place;
}

std::string AvgFileReader::collect_blocks(std::string line) {
  DumpReaderState& s = dump_reader_state();
  ImportState& st = import_state();
  ImportDipole& tx_dipole = st.import_tx_dipole;
  ImportDipole& rx_dipole = st.import_rx_dipole;
  const bool gdp_stations = header_.layout == kAvgGdpStations;
  for (;;) {
    ++s.import_zonge_block_count;
    s.import_block_lines.clear();
    AvgPlace first;
    bool pending = false;
    for (;;) {
      if (!blank(line)) {
        if (s.import_block_lines.size() == kMaxBlockLines) {
          call_.status = -2;
          return "The block starting on line : " + message_number(call_.line_counter - 64) +
                 " has more than 64 lines";
        }
        const AvgPlace place = place_of(line);
        if (s.import_block_lines.empty()) {
          first = place;
          // A block of one line ends where it starts.
          for (ImportElectrode* e : {&tx_dipole.ElectrodeA, &tx_dipole.ElectrodeB})
            e->Station = place.tx;
          for (ImportElectrode* e : {&rx_dipole.ElectrodeA, &rx_dipole.ElectrodeB})
            e->Station = place.rx;
          if (gdp_stations) {
            tx_dipole.ElectrodeA.X = tx_dipole.ElectrodeB.X = place.tx2;
            rx_dipole.ElectrodeA.X = rx_dipole.ElectrodeB.X = place.rx2;
          }
        } else {
          const double moved = std::fabs(place.tx - first.tx) + std::fabs(place.rx - first.rx);
          const double moved2 = std::fabs(place.tx2 - first.tx2) + std::fabs(place.rx2 - first.rx2);
          pending = moved > 1 || (gdp_stations && (moved + moved2 > 1 || place.frequency == 0));
          if (!pending) {
            tx_dipole.ElectrodeB.Station = place.tx;
            rx_dipole.ElectrodeB.Station = place.rx;
            if (gdp_stations) {
              tx_dipole.ElectrodeB.X = place.tx2;
              rx_dipole.ElectrodeB.X = place.rx2;
            }
          }
        }
        if (pending) break;
        s.import_block_lines.push_back(line);
      }
      if (at_end()) break;
      line = next_nonblank_line();
    }
    if (s.import_block_lines.empty()) return {};
    call_.status = 0;
    std::string message;
    decode_zonge_avg_block(call_, message, header_.layout, header_.line_azimuth,
                           call_.reading_counter, call_.status);
    if (call_.status < 0)
      return "Error decoding block : " + message_number(s.import_zonge_block_count) +
             " at block ID : " + util::format_pattern(s.import_block_number, "0000") +
             " at line : " + message_number(-call_.status);
    if (!pending) return {};
  }
}

std::string AvgFileReader::read() {
  for (;;) {
    std::string line;
    do {
      line = util::read_text_line(in_);
      ++call_.line_counter;
    } while (blank(line) && !at_end());
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // The last line of the file is read like any other: a file of one reading keeps it.
    if (blank(line)) return {};
    if (read_keyword(line)) {
      if (at_end()) return {};
      continue;
    }
    if (header_.skip_first_column) util::next_token(line);
    if (!is_data_line(line)) {
      if (at_end()) return {};
      continue;
    }
    if (db::current_reading().Dipole > 0) return collect_blocks(line);
    add_to_listing("Block ID : " + message_number(dump_reader_state().import_block_number) +
                   " skipped as a spacing has not been defined\r\n");
    call_.status = 0;
    return {};
  }
}

}  // namespace

void read_zonge_avg_file(ReaderCall& call) {
  run_zonge_file(call, kAvgHeading,
                 [&call](std::istream& in) { return AvgFileReader(call, in).read(); });
}

}  // namespace orvex::import
