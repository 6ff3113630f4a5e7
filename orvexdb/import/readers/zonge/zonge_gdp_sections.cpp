// The checks of a GDP raw data block (its spacing, the place the locations stand for,
// the N level they give) and its harmonic or window section.
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/zonge/zonge_gdp_data_block.h"
#include "import/readers/zonge/zonge_units.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_tokens.h"

#include "base/text.h"

#include <cmath>

namespace orvex::import {

namespace {

constexpr float kThousandPi = 3141.59f;
constexpr size_t kMinWindowLines = 10;

bool dipole_dipole() { return db::current_reading().ArrayTypeName == "Dipole-Dipole"; }

bool gradient_or_rip() {
  const std::string& name = db::current_reading().ArrayTypeName;
  return name == "Gradient Array" || name == "RIP";
}

// Moves Tx and Rx to the electrode the import window says the locations name.
void shift_by_convention(double a, double d) {
  DumpReaderState& s = dump_reader_state();
  double& tx = s.import_tx_station;
  double& rx = s.import_rx_station;
  const bool dd = dipole_dipole();
  const bool tx_above = tx > rx;
  switch (import_options().import_coord_convention) {
    case 0:
      if (!tx_above)
        tx += d;
      else
        rx += a;
      break;
    case 1:
      if (dd) tx += tx_above ? -d / 2 : d / 2;
      rx += tx_above ? a / 2 : -a / 2;
      break;
    case 2:
    case 4:
      if (!tx_above)
        rx -= a;
      else if (dd)
        tx -= d;
      break;
    case 5:
      if (!tx_above) {
        rx -= a;
      } else {
        if (dd) tx -= d;
        rx += a;
      }
      break;
    default:
      break;
  }
}

void check_n_level(const GdpDataBlock& block) {
  const ImportOptions& o = import_options();
  if (block.separation <= 1 || o.import_ignore_zonge_nlevel != 0 || o.import_zonge_rx_spread != 0)
    return;
  if (block.separation == block.smallest_n || block.separation == block.largest_n) return;
  throw ReaderStop("The N level is not consistent with the Tx and Rx locations. Got " +
                   util::format_pattern(block.separation, "0.0") + " and should be " +
                   util::format_pattern(block.smallest_n, "0.0") + " or " +
                   util::format_pattern(block.largest_n, "0.0"));
}

float harmonic_phase(double p) {
  if (p < -3000) return static_cast<float>(-p - kThousandPi);
  if (p > 3000) return static_cast<float>(kThousandPi - p);
  return static_cast<float>(-p);
}

void read_harmonic_section(GdpDataBlock& block) {
  std::vector<GdpChannel>& channels = dump_reader_state().gdp_channels;
  const std::vector<std::string>& lines = block.lines;
  const std::string& heading = lines[block.current];
  if (heading.compare(0, 9, "Harmonics") != 0) return;
  std::string rest = heading.substr(9);
  size_t harmonics = 0;
  while (!kestrine::base::trim_blanks(rest).empty()) {
    util::next_token(rest);
    ++harmonics;
  }
  if (harmonics > GdpChannel::kMaxHarmonics)
    throw ReaderStop("The harmonic line holds more than 128 harmonics " + heading);
  if (lines.size() - 1 - block.current < channels.size())
    throw ReaderStop("Not enough harmonic data lines in block");
  for (GdpChannel& channel : channels) {
    ++block.current;
    std::string line = lines[block.current];
    const std::string number = util::next_token(line);
    const double value = required_number(number, "Harmonic Channel Number is invalid ");
    if (whole_number(value) != channel.number)
      throw ReaderStop("Harmonic Channel Number does not match corresponding Data Channel " +
                       number);
    const std::string whole_rest = line;
    int32_t count = 0;
    std::vector<std::string> fields;
    util::split_fields(count, line, " ", fields);
    if (static_cast<size_t>(count) < 2 * harmonics)
      throw ReaderStop("Harmonic data line does not contain enough data " + whole_rest);
    channel.amplitudes.assign(harmonics, GdpChannel::kMissing);
    channel.phases.assign(harmonics, GdpChannel::kMissing);
    for (size_t j = 0; j < harmonics; ++j) {
      const ZongeUnitValue magnitude =
          read_zonge_unit_value(fields[2 * j], ZongeUnit::HarmonicMagnitude);
      if (!magnitude.value) throw ReaderStop("MAG value is invalid " + magnitude.text);
      channel.amplitudes[j] = static_cast<float>(*magnitude.value);
      channel.phases[j] =
          harmonic_phase(required_number(fields[2 * j + 1], "Phase value is invalid "));
    }
    if (channel.phase < -3000)
      channel.phase += kThousandPi;
    else if (channel.phase > 3000)
      channel.phase -= kThousandPi;
    channel.primary_voltage = channel.amplitude(1);
  }
}

// Cuts a window line into the columns of channels 1 to `highest`: 7 characters, then
// 8 each; a column that runs into a character behind it takes that character too.
std::vector<std::string> window_columns(const std::string& line, int32_t highest) {
  std::vector<std::string> cut;
  size_t position = 0;
  for (int32_t c = 1; c <= highest; ++c) {
    size_t width = c == 1 ? 7 : 8;
    if (position + width < line.size() && line[position + width] != ' ') ++width;
    cut.push_back(position < line.size() ? line.substr(position, width) : std::string());
    position += width;
  }
  return cut;
}

void read_window_section(GdpDataBlock& block) {
  std::vector<GdpChannel>& channels = dump_reader_state().gdp_channels;
  const std::vector<std::string>& lines = block.lines;
  const size_t first = block.current + 2;
  const size_t window_lines = lines.size() > first ? lines.size() - first : 0;
  if (window_lines < kMinWindowLines) throw ReaderStop("Not enough window data lines in block");
  for (GdpChannel& channel : channels)
    channel.amplitudes.assign(window_lines, GdpChannel::kMissing);
  for (size_t w = 0; w < window_lines; ++w) {
    block.current = first + w;
    const std::string& line = lines[block.current];
    const std::vector<std::string> cut = window_columns(line, block.highest_channel);
    for (GdpChannel& channel : channels) {
      const bool placed = channel.number >= 1 && channel.number <= block.highest_channel;
      const std::optional<double> value =
          placed ? file_number(cut[static_cast<size_t>(channel.number - 1)]) : std::nullopt;
      if (!value)
        throw ReaderStop("Decay value " + message_number(channel.number) + " is invalid " + line);
      channel.amplitudes[w] = static_cast<float>(*value);
    }
  }
  if (db::current_reading().ArrayTypeName != "RIP")
    for (GdpChannel& channel : channels) channel.primary_voltage = channel.magnitude;
}

}  // namespace

bool read_gdp_sections(GdpDataBlock& block) {
  const db::ReadingWithTexts& r = db::current_reading();
  const ImportOptions& o = import_options();
  DumpReaderState& s = dump_reader_state();
  const double a = r.Dipole;
  if (!(a > 0)) {
    add_to_listing("Block ID : " + message_number(s.import_block_number) +
                   " skipped as a spacing has not been defined\r\n");
    return false;
  }
  const double d = o.import_zonge_tx_dipole_given != 0 ? o.import_zonge_tx_dipole : a;
  const bool located = !s.gdp_channels.empty() && !gradient_or_rip();
  if (located && o.import_zonge_rx_spread == 0) shift_by_convention(a, d);
  block.separation = static_cast<float>(std::fabs(s.import_tx_station - s.import_rx_station) / a);
  if (located) check_n_level(block);
  if (block.frequency_domain)
    read_harmonic_section(block);
  else
    read_window_section(block);
  return true;
}

}  // namespace orvex::import
