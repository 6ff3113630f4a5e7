#include "export/exchange/gpx_files.h"

#include "export/exchange/exchange_formats.h"
#include "export/exchange/line_data_matrix.h"
#include "export/output_numbers.h"

#include "base/number_format.h"
#include "db/readings/array_types.h"
#include "db/readings/survey_types.h"
#include "processing/processing_state.h"

#include <algorithm>
#include <optional>

namespace orvex::output {

namespace {

using db::SurveyType;

constexpr int32_t kWindowFields = 13;

// The positions a reading gives: the transmitter station with the transmitter electrode
// nearest the receiver, the receiver station with the receiver electrode farthest from
// the transmitter.
struct GpxPositions {
  double tx_station = 0, near_tx = 0, rx_station = 0, far_rx = 0;
};

std::optional<GpxPositions> positions(const LineEntry& r, int32_t survey_type) {
  switch (survey_type) {
    case 1:  // dipole-dipole
    case 3:  // gradient
      return GpxPositions{r.C1, r.C2, r.P1, r.P2};
    case 2:  // pole-dipole
      return GpxPositions{r.C1, r.C1, r.P1, r.P2};
    case 8:  // dipole-pole
      return GpxPositions{r.C1, r.C2, r.P1, r.P1};
    case 5:  // pole-pole
    case 7:  // downhole pole-pole
      return GpxPositions{r.C1, r.C1, r.P1, r.P1};
    default:
      return std::nullopt;
  }
}

const char* array_token(int32_t survey_type) {
  switch (survey_type) {
    case 1:
      return ",D-D";
    case 2:
      return ",P-D";
    case 3:
      return ",GRD";
    case 5:
    case 7:
      return ",P-P";
    case 8:
      return ",D-P";
    default:
      return "";
  }
}

}  // namespace

std::string gpx_refusal(int32_t survey_type, int32_t /*window_count*/) {
  if (survey_type <= 0) return "You must select a specific array type for GPX data export";
  if (positions(LineEntry{}, survey_type)) return {};
  // Codes beyond the named arrays are named by their number.
  const bool named = survey_type <= db::code(SurveyType::Schlumberger);
  return "GPX files hold dipole-dipole, pole-dipole, dipole-pole, pole-pole and gradient readings "
         "only; " +
         (named ? db::array_type_name(survey_type) : "survey type " + std::to_string(survey_type)) +
         " readings cannot be written to them";
}

std::string gpx_reading_line(const LineEntry& r, int32_t survey_type, int32_t window_count,
                             GpxTransmitters& transmitters) {
  const std::optional<GpxPositions> at = positions(r, survey_type);
  if (!at) throw OutputError(gpx_refusal(survey_type, window_count));
  if (static_cast<float>(at->tx_station) != transmitters.previous) {
    ++transmitters.number;
    transmitters.previous = static_cast<float>(at->tx_station);
  }
  std::string line = std::to_string(transmitters.number);
  auto field = [&line](double value, std::string_view pattern) {
    line += "," + number_text(value, pattern);
  };
  if (survey_type == SurveyType::GradientArray) {
    // The receiver's station runs along the line: on a north or south line before the
    // line's number, on an east or west line after it.
    const char last = r.TxLine.empty() ? 'N' : r.TxLine.back();
    if (last == 'N' || last == 'S') {
      field(at->rx_station, "0.00");
      field(r.RxLineNumber, "0.00");
    } else {
      field(r.RxLineNumber, "0.00");
      field(at->rx_station, "0.00");
    }
  } else if (at->tx_station >= at->rx_station) {
    field(at->tx_station, "0.00");
    field(at->far_rx, "0.00");
  } else {
    field(at->near_tx, "0.00");
    field(at->rx_station, "0.00");
  }
  if (r.TxFreq > 0) {
    field(r.TxFreq, "0.000");
  } else {
    line += ", 0.125";
  }
  field(r.TransmitterCurrent / 1000.0f, "0.00");
  field(r.RxDipole, "0");
  line += array_token(survey_type);
  if (survey_type == SurveyType::GradientArray) {
    line += ",1";
  } else {
    field(r.NLevel, "0");
  }
  field(r.SelfPotential, "0.000");
  field(r.PrimaryVoltage, "0.000");
  field(r.Mx, "0.00");
  line += "," + kestrine::base::general_text(r.FormedResistivity, 15);
  field(r.SD, "0.0000");
  const int32_t n = std::min(window_count, r.window_table.rows());
  for (int32_t i = 1; i <= n; ++i) field(r.window_table(i, 1), "0.00");
  for (int32_t i = n + 1; i <= kWindowFields; ++i) line += ",0";
  return line;
}

void write_gpx_line(ExchangeLine& line) {
  const ExchangeChannels& ch = line.channels;
  line.at_stage(13);
  const int32_t n = processing::current_window_set().NumWindows;
  GpxTransmitters transmitters;
  const LineDataMatrix& m = line.data();
  for (int32_t p = 1; p <= m.line_entry_count; ++p)
    write_to({ch.line, ch.all_lines},
             gpx_reading_line(entry_at_position(m, p), line.run->survey_type, n, transmitters));
}

// ---- The record of the format ----------------------------------------------------------

namespace {
const ExchangeFormat kGpxExchange{
    .all_lines_ending = "_all.dat", .write_line = write_gpx_line, .refusal = gpx_refusal};
}  // namespace

extern const OutputWriter gpx_writer{
    .code = OutputFormatCode::Gpx,
    .name = "GPX",
    .filter = "GPX Files (*.tdi)|*.tdi|All files (*.*)|*.*",
    .extension = "tdi",
    .options = {OutputOption::LineEntry, OutputOption::SpecificArrayType,
                OutputOption::InversionResults, OutputOption::SwapElectrodes},
    .write = write_exchange_format,
    .exchange = &kGpxExchange};

}  // namespace orvex::output
