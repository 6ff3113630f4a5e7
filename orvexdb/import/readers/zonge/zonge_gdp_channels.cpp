// The transmitter and receiver locations, the frequency line and the channel lines of
// a GDP raw data block.
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/zonge/zonge_gdp_data_block.h"
#include "import/readers/zonge/zonge_line_label.h"
#include "import/readers/zonge/zonge_units.h"
#include "import/readers/zonge/zonge_windows.h"
#include "processing/window_sets/builtin_windows.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_tokens.h"

#include "base/text.h"

#include <algorithm>
#include <cmath>

namespace orvex::import {

namespace {

constexpr size_t kMaxChannels = 32;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

double required_unit(const std::string& field, ZongeUnit unit, std::string_view lead_in) {
  ZongeUnitValue v = read_zonge_unit_value(field, unit);
  if (!v.value) throw ReaderStop(std::string(lead_in) + v.text);
  return *v.value;
}

// The receiver line of a gradient or RIP block is the line the receiver stands at.
void set_rx_line_at(double number) {
  ImportState& st = import_state();
  ImportDipole& rx = st.import_rx_dipole;
  rx.LineNumber = number;
  rx.Line = line_label_at(number, st.import_tx_dipole.Line);
  format_line_label(rx.Line, rx.LineNumber);
  rx.Line2 = rx.Line;
  rx.Line2Number = rx.LineNumber;
}

void read_locations(const std::string& line3) {
  const db::ReadingWithTexts& r = db::current_reading();
  DumpReaderState& s = dump_reader_state();
  std::string rest = line3;
  util::next_token(rest);
  const std::string tx = util::next_token(rest);
  s.import_tx_station = static_cast<float>(required_number(tx, "Transmitter location is invalid "));
  util::next_token(rest);
  const std::string rx = util::next_token(rest);
  const double rx_value = static_cast<float>(required_number(rx, "Receiver location is invalid "));
  if (r.ArrayTypeName == "Gradient Array" && import_state().import_rx_dipole.LineFixed == 0) {
    set_rx_line_at(s.import_tx_station);
    s.import_rx_station = rx_value;
  } else if (r.ArrayTypeName == "RIP") {
    set_rx_line_at(rx_value);
    s.import_rx_station = 0;
  } else {
    s.import_rx_station = rx_value;
  }
}

void read_frequency_line(const std::string& line4, bool frequency_domain) {
  db::ReadingWithTexts& r = db::current_reading();
  const std::string frequency_text = text_columns(line4, 1, 5);
  const float f = static_cast<float>(required_number(frequency_text, "Base Frequency is invalid "));
  if (frequency_domain)
    set_zonge_cr_windows(f);
  else
    processing::set_gdp_windows(f);
  start_decay_from_window_set();
  r.TxFreq = f;
  r.RepeatCount =
      whole_number(required_number(text_columns(line4, 9, 6), "Number of Cycles is invalid "));
  const std::string current =
      r.RxModel == "GDP-16" ? text_columns(line4, 27, 6) : text_columns(line4, 28, 5);
  r.TransmitterCurrent =
      static_cast<float>(required_number(current, "Transmitter Current is invalid ") *
                         import_options().import_current_scale);
}

bool ends_channel_section(const std::string& line, bool frequency_domain) {
  const std::string head = kestrine::base::ascii_upper(line.substr(0, frequency_domain ? 9 : 7));
  return head == (frequency_domain ? "HARMONICS" : "WINDOWS");
}

void read_channel_line(GdpDataBlock& block, std::string line) {
  db::ReadingWithTexts& r = db::current_reading();
  const ImportOptions& o = import_options();
  DumpReaderState& s = dump_reader_state();
  GdpChannel channel;
  channel.in_use = true;
  bool marked = false;
  if (line.size() >= 2) {
    char& mark = line[1];
    if (kestrine::base::ascii_upper(mark) == 'X' || s.import_skip_reading) {
      marked = true;
      mark = ' ';
    }
    if (mark == '-') mark = ' ';
  } else if (s.import_skip_reading) {
    marked = true;
  }
  if (marked) channel.in_use = false;
  std::string rest = line;
  const std::string number = util::next_token(rest);
  channel.number = whole_number(required_number(number, "Channel Number is invalid "));
  channel.component = util::next_token(rest);
  channel.component.resize(10, ' ');
  block.highest_channel = std::max(block.highest_channel, channel.number);
  const bool reference = contains(channel.component, "Re");
  if (contains(channel.component, "Ref")) {
    rest = "-1 " + rest;
  } else if (reference) {
    rest = "-1 " + (rest.size() > 2 ? rest.substr(2) : std::string());
  }
  if (reference) channel.in_use = false;
  channel.marked_unused = marked && !reference;
  const std::string whole_rest = rest;
  int32_t count = 0;
  std::vector<std::string> fields;
  util::split_fields(count, rest, " ", fields);
  const size_t needed = r.RxModel == "GDP-32" ? 8 : r.RxModel == "GDP-16" ? 5 : 0;
  if (static_cast<size_t>(count) < needed)
    throw ReaderStop("Reading data line does not contain enough data " + whole_rest);
  fields.resize(std::max<size_t>(fields.size(), 8));
  channel.n = static_cast<float>(required_number(fields[0], "N spacing is invalid "));
  if (!reference) {
    block.smallest_n = std::min(block.smallest_n, std::fabs(channel.n));
    block.largest_n = std::max(block.largest_n, std::fabs(channel.n));
  }
  if (o.import_zonge_rx_spread == 0 && o.import_ignore_zonge_tx_location != 0) {
    const double half = r.Dipole * channel.n / 2;
    s.import_tx_station = s.import_rx_station - half;
    s.import_rx_station += half;
  }
  channel.magnitude = static_cast<float>(
      required_unit(fields[1], ZongeUnit::ChannelMagnitude, "MAG value is invalid "));
  const double phase = required_number(fields[2], "Decoupled Phase value is invalid ");
  channel.phase = static_cast<float>(r.ArrayTypeName == "RIP" ? phase : -phase);
  std::string gain = fields[4];
  if (!gain.empty()) gain.back() = ' ';
  required_number(gain, "Gain value is invalid ");
  if (count <= 5) {
    channel.standard_deviation =
        required_unit(fields[3], ZongeUnit::Resistivity, "Standard Deviation value is invalid ");
  } else {
    channel.resistivity =
        required_unit(fields[3], ZongeUnit::Resistivity, "Apparent Resistivity value is invalid ");
    channel.standard_deviation = required_number(fields[5], "Standard Error value is invalid ");
    channel.self_potential = required_number(fields[6], "Self Potential value is invalid ");
    channel.contact_resistance = required_unit(fields[7], ZongeUnit::ContactResistance,
                                               "Contact Resistance value is invalid ");
  }
  s.gdp_channels.push_back(std::move(channel));
}

}  // namespace

void read_gdp_channels(GdpDataBlock& block) {
  const std::vector<std::string>& lines = block.lines;
  DumpReaderState& s = dump_reader_state();
  block.current = 2;
  read_locations(lines[2]);
  block.current = 3;
  read_frequency_line(lines[3], block.frequency_domain);
  while (block.current + 1 < lines.size() && s.gdp_channels.size() < kMaxChannels) {
    ++block.current;
    const std::string& line = lines[block.current];
    if (ends_channel_section(line, block.frequency_domain)) break;
    read_channel_line(block, line);
  }
}

}  // namespace orvex::import
