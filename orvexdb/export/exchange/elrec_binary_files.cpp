#include "export/exchange/elrec_binary_files.h"

#include "export/exchange/exchange_formats.h"
#include "export/exchange/line_data_matrix.h"

#include "base/byte_order.h"
#include "db/readings/survey_types.h"
#include "processing/processing_state.h"
#include "util/dates/date_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvex::output {

namespace {

using db::SurveyType;

constexpr std::string_view kProgramText = " Elrec Pro";

void write_value(const ElrecChannels& channels, const kestrine::base::LittleEndianBytes& bytes) {
  write_bytes_to({channels.luf, channels.lufall}, bytes.view());
}

// A record's bytes: its fixed layout filled in order, each value least significant byte
// first, the host's order (base/byte_order.h). Its room is checked once for each group
// of values, not for each value: a record is written for every reading.
class RecordBytes {
 public:
  static constexpr std::size_t kSize = 120 + 8 * static_cast<std::size_t>(kElrecWindowSlots);

  void i16s(std::initializer_list<int16_t> vs) { put(vs.begin(), vs.size()); }
  void singles(std::initializer_list<double> vs) {
    char* at = room(vs.size() * sizeof(float));
    for (const double v : vs) at = put_single(at, static_cast<float>(v));
  }
  // `slots` singles: value(i) for i from 1 to `given` (at most `slots`), zeros after.
  template <class Value>
  void singles(int32_t slots, int32_t given, Value value) {
    char* at = room(static_cast<std::size_t>(slots) * sizeof(float));
    for (int32_t i = 1; i <= std::min(given, slots); ++i) at = put_single(at, value(i));
  }
  // The record as filled; a layout that does not fill it exactly is a fault here.
  std::string_view view() const {
    if (at_ != kSize) throw std::logic_error("an Elrec record of the wrong length");
    return {bytes_.data(), at_};
  }

 private:
  // The next `bytes` of the record, its bytes zero until filled.
  char* room(std::size_t bytes) {
    if (bytes > kSize - at_) throw std::logic_error("an Elrec record of the wrong length");
    char* at = bytes_.data() + at_;
    at_ += bytes;
    return at;
  }
  static char* put_single(char* at, float v) {
    std::memcpy(at, &v, sizeof v);
    return at + sizeof v;
  }
  template <typename T>
  void put(const T* values, std::size_t count) {
    std::memcpy(room(count * sizeof(T)), values, count * sizeof(T));
  }
  std::array<char, kSize> bytes_{};
  std::size_t at_ = 0;
};

// The eight electrode positions: map or local coordinates when the transmitter and
// receiver lines run alike (X first on a north or south line), else the map
// coordinates, or the local stations with the line numbers.
std::array<double, 8> electrode_positions(const LineEntry& r, bool map) {
  const char tx = r.TxLine.empty() ? '\0' : r.TxLine.back();
  const char rx = r.RxLine.empty() ? '\0' : r.RxLine.back();
  const std::array<double, 8> x_first{r.C1X, r.C2X, r.P1X, r.P2X, r.C1Y, r.C2Y, r.P1Y, r.P2Y};
  if (tx != rx) {
    if (map) return x_first;
    // The receiver line's number stands twice: the record has no second receiver line.
    return {r.C1,           r.C2,          r.P1, r.P2, r.TxLineNumber, r.Tx2LineNumber,
            r.RxLineNumber, r.RxLineNumber};
  }
  if (tx == 'N' || tx == 'S') return x_first;
  return {r.C1Y, r.C2Y, r.P1Y, r.P2Y, r.C1X, r.C2X, r.P1X, r.P2X};
}

std::string too_many_windows(int32_t window_count) {
  return "An Elrec binary file holds at most " + std::to_string(kElrecWindowSlots) +
         " time windows; the chosen window set has " + std::to_string(window_count);
}

}  // namespace

std::string elrec_preamble(double date) {
  std::string b(static_cast<std::size_t>(kElrecPreambleBytes), '\0');
  b[0] = 2;
  b[3] = static_cast<char>(128);
  b[4] = 8;
  b.replace(5, kProgramText.size(), kProgramText);
  const std::string at =
      " at " + util::numeric_date_text(date) + " " + util::twelve_hour_time_text(date);
  b.replace(17, at.size(), at);
  return b;
}

void write_elrec_file_header(OutputFile& file, const ExchangeRunValues& run) {
  file.write_bytes(elrec_preamble(run.today));
}

void Elrec_i2_write(const ElrecChannels& channels, int16_t i2Data) {
  kestrine::base::LittleEndianBytes b;
  b.i16(i2Data);
  write_value(channels, b);
}

void Elrec_r4_write(const ElrecChannels& channels, float r4Data) {
  kestrine::base::LittleEndianBytes b;
  b.f32(r4Data);
  write_value(channels, b);
}

void Elrec_r8_write(const ElrecChannels& channels, double r8Data) {
  kestrine::base::LittleEndianBytes b;
  b.f64(r8Data);
  write_value(channels, b);
}

int16_t elrec_array_code(int32_t survey_type) {
  switch (survey_type) {
    case 2:
      return 1;  // pole-dipole
    case 3:
      return 3;  // gradient
    case 5:
      return 2;  // pole-pole
    case 8:
      return 9;  // dipole-pole
    default:
      return 0;
  }
}

void write_elrec_record(const ElrecChannels& c, const LineEntry& r, const ElrecRecordValues& values,
                        const processing::TimeWindowSet& windows) {
  const int32_t n = windows.NumWindows;
  // More windows would make the record longer and shift every later one.
  if (n > kElrecWindowSlots) throw OutputError(too_many_windows(n));
  // The record is built whole, in place, and written once to each file: a write a value
  // cost more than the rest of the export, and so did a text grown a value at a time.
  RecordBytes record;
  record.i16s({elrec_array_code(values.survey_type), 1});
  record.singles({2000.0, double{windows.FirstDelay}});
  record.i16s({0, 0});
  const std::array<double, 8> positions = electrode_positions(r, values.map);
  record.singles({positions[0], positions[1], positions[2], positions[3], positions[4],
                  positions[5], positions[6], positions[7], r.C1Z, r.C2Z, r.P1Z, r.P2Z,
                  r.SelfPotential, r.PrimaryVoltage, double{r.TransmitterCurrent},
                  r.FormedResistivity, r.Mx, r.SD});
  record.singles(kElrecWindowSlots, std::min(n, static_cast<int32_t>(windows.Widths.size())),
                 [&](int32_t i) { return windows.Widths[static_cast<std::size_t>(i - 1)]; });
  record.singles(kElrecWindowSlots, std::min(n, r.window_table.rows()),
                 [&](int32_t i) { return r.window_table(i, 1); });
  record.i16s({1, 1, 0, 0, 0, 0, 0, 0});
  record.singles({0.0, 0.0, 0.0, 0.0});
  write_bytes_to({c.luf, c.lufall}, record.view());
}

std::string elrec_refusal(int32_t /*survey_type*/, int32_t window_count) {
  return window_count > kElrecWindowSlots ? too_many_windows(window_count) : std::string();
}

void write_elrec_line(ExchangeLine& line) {
  line.at_stage(13);
  const ElrecChannels channels{line.channels.line, line.channels.all_lines};
  const processing::TimeWindowSet& windows = processing::current_window_set();
  ElrecRecordValues values;
  values.map = line.run->options.coordinate_mode == 1;
  const LineDataMatrix& m = line.data();
  for (int32_t p = 1; p <= m.line_entry_count; ++p) {
    const LineEntry& e = entry_at_position(m, p);
    // The reading's own array; the readings of all IP data carry theirs.
    values.survey_type = e.SurveyType > 0 ? e.SurveyType : line.run->survey_type;
    write_elrec_record(channels, e, values, windows);
  }
}

// ---- The record of the format ----------------------------------------------------------

namespace {
const ExchangeFormat kElrecExchange{.all_lines_ending = "_all.bin",
                                    .binary = true,
                                    .write_line = write_elrec_line,
                                    .count_line = count_value_line,
                                    .write_file_header = write_elrec_file_header,
                                    .refusal = elrec_refusal,
                                    // A record holds positions, values and windows only.
                                    .entry_fields = {.map_positions = false,
                                                     .dipoles = false,
                                                     .times = false,
                                                     .levels = false,
                                                     .repeat_count = false,
                                                     .decay_measures = false,
                                                     .models_and_errors = false},
                                    .lists_columns = false};
}  // namespace

extern const OutputWriter elrec_binary_writer{
    .code = OutputFormatCode::ElrecBinary,
    .name = "Elrec binary",
    .filter = "Elrec Binary Files (*.bin)|*.bin|All files (*.*)|*.*",
    .extension = "bin",
    .options = {OutputOption::LineEntry, OutputOption::SpecificArrayType,
                OutputOption::SwapElectrodes},
    .write = write_exchange_format,
    .refused_arrays_name = "Elrec binary",
    .exchange = &kElrecExchange};

}  // namespace orvex::output
