#include "import/readers/columns/data/column_reading_store.h"

#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "dbmaint/locations/location_state.h"
#include "dbmaint/locations/station_table.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/columns/data/column_row_state.h"
#include "import/readers/columns/mapping/column_field_codes.h"
#include "import/store/reading_blobs.h"
#include "import/store/reading_store_state.h"
#include "processing/processing_state.h"
#include "util/math/angles.h"

#include "debuglog/profiling_timers.h"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvex::import {

namespace {

using db::SurveyType;

constexpr float kNoValue = -1e32f;

bool passed_over_for_array(const db::ReadingWithTexts& r) {
  if (r.SurveyType == SurveyType::DipoleDipole) return r.TxDipole == 0 || r.RxDipole == 0;
  if (r.SurveyType == SurveyType::PoleDipole) return r.RxDipole == 0;
  return false;
}

void rip_component_and_line(db::ReadingWithTexts& r) {
  r.Component = r.P1 == 2 ? "Ey" : "Ex";
  if (r.TxLine.empty()) throw std::invalid_argument("The RIP reading has no transmitter line");
  r.TxLine.back() = r.C2 == 2 ? 'E' : 'N';
  r.Tx2Line = r.TxLine;
}

// Each window shares its overlap with the next: both lose half of it, reckoned from the
// values as built; then the working and unedited copies take the corrected values.
void smartem24_overlap_correction(db::ReadingWithTexts& r) {
  const std::vector<float>& ratios = import_state().column_header_values.window_overlap_ratios;
  const int32_t n = std::min(r.NumSamples, r.ReadingData.windows());
  for (int32_t i = 1; i < n; ++i) {
    const size_t at = static_cast<size_t>(i - 1);
    const float ratio = at < ratios.size() ? ratios[at] : 0.0f;
    const float t = (r.ReadingData.at(5, i) + r.ReadingData.at(5, i + 1)) * ratio;
    r.ReadingData.at(4, i) -= t / 2;
    r.ReadingData.at(4, i + 1) -= t / 2;
  }
  for (int32_t i = 1; i <= n; ++i)
    r.ReadingData.at(5, i) = r.ReadingData.at(6, i) = r.ReadingData.at(4, i);
}

// Each field component a reading of its own, its phase and amplitude in the window of
// the reading's frequency; the store merges it into the stored reading of that
// component.
void store_csem_components(int32_t& owner, const ColumnReadingSinks& sinks, int32_t& status) {
  db::ReadingWithTexts& r = db::current_reading();
  const float base = processing::current_window_set().FirstDelay;
  if (base == 0) throw std::out_of_range("The CSEM base frequency is 0");
  const int32_t window = csem_frequency_window(r.CSEMFrequency, base);
  if (window < 1 || window > r.NumSamples || window > r.ReadingData.windows())
    throw std::out_of_range("The CSEM frequency " + std::to_string(r.CSEMFrequency) +
                            " Hz has no window");
  for (int32_t w = 1; w <= r.ReadingData.windows(); ++w)
    for (int v = 3; v <= 6; ++v) r.ReadingData.at(v, w) = kNoValue;
  static constexpr std::array<const char*, 4> kComponents = {"ETotal", "Ex", "Ey", "Ez"};
  for (size_t i = 0; i < kComponents.size(); ++i) {
    r.Component = kComponents[i];
    double& re = r.CSEMComponentValues[i][0];
    double& im = r.CSEMComponentValues[i][1];
    re *= 1e9;
    im *= 1e9;
    const double phase = 1000 * (util::pi_as_stored / 2 - util::angle_from_components(re, im));
    r.ReadingData.at(3, window) = static_cast<float>(phase);
    r.ReadingData.at(4, window) = static_cast<float>(std::sqrt(re * re + im * im));
    r.ReadingData.at(5, window) = static_cast<float>(phase);
    r.ReadingData.at(6, window) = static_cast<float>(r.ApparentResistivity);
    sinks.store_reading(owner, 0, 0, r, status);
    if (status < 0) return;
  }
}

}  // namespace

void add_station_locations(FileStations& stations) {
  const db::ReadingWithTexts& r = db::current_reading();
  const ImportElectrodes e = import_electrodes();
  struct Electrode {
    const std::string& line;
    double station;
    const ImportElectrode& place;
  };
  const std::array<Electrode, 4> electrodes = {
      Electrode{r.TxLine, r.C1, e.c1}, Electrode{r.Tx2Line, r.C2, e.c2},
      Electrode{r.RxLine, r.P1, e.p1}, Electrode{r.Rx2Line, r.P2, e.p2}};
  const bool all = import_state().column_header_flags.dip3d_file;
  for (size_t i = 0; i < electrodes.size(); ++i) {
    if (!all && !code_mapped(field_code::kElevations[i])) continue;
    const Electrode& el = electrodes[i];
    stations.add(el.line, el.station, el.place.MapX, el.place.MapY, el.place.X, el.place.Y,
                 el.place.Z);
  }
}

void keep_scanned_stations(const std::string& path, const FileStations& stations) {
  ReadingStoreState& state = reading_store_state();
  state.scanned_stations_path = path;
  state.scanned_stations = stations.to_be_written();
}

void forget_scanned_stations() {
  ReadingStoreState& state = reading_store_state();
  state.scanned_stations_path.clear();
  state.scanned_stations.clear();
}

std::vector<geometry::StationValues> take_scanned_stations(const std::string& path) {
  ReadingStoreState& state = reading_store_state();
  std::vector<geometry::StationValues> kept;
  if (state.scanned_stations_path == path) kept = std::move(state.scanned_stations);
  forget_scanned_stations();
  return kept;
}

void FileStations::add(const std::string& line, double station, double map_x, double map_y,
                       double x, double y, double z) {
  const std::array<double, 5> position = {map_x, map_y, x, y, z};
  const auto [at, added] = index_.try_emplace(line, station, stations_.size());
  if (added) {
    stations_.push_back({line, station, position, false});
    return;
  }
  Station& known = stations_[*at];
  if (known.position != position) known.several = true;
}

int32_t FileStations::write(const ColumnReadingSinks& sinks) {
  int32_t& count = dbmaint::location_state().stored_location_count;
  int32_t left_out = 0;
  // Nothing else writes the stations while the file's are written.
  const dbmaint::StationStoreRun run;
  for (const Station& s : stations_) {
    if (s.several) {
      ++left_out;
      continue;
    }
    const auto& [map_x, map_y, x, y, z] = s.position;
    sinks.store_location(s.line, s.station, map_x, map_y, x, y, z, count);
  }
  stations_.clear();
  index_.clear();
  return left_out;
}

std::vector<geometry::StationValues> FileStations::to_be_written() const {
  std::vector<geometry::StationValues> rows;
  rows.reserve(stations_.size());
  for (const Station& s : stations_) {
    if (s.several) continue;
    const auto& [map_x, map_y, x, y, z] = s.position;
    rows.push_back({x, y, map_x, map_y, z});
  }
  return rows;
}

std::optional<ImportReason> adjust_column_reading() {
  db::ReadingWithTexts& r = db::current_reading();
  if (import_options().import_ignore_other_arrays != 0 && passed_over_for_array(r))
    return ImportReason::OtherArrayType;
  if (import_options().import_survey_type == SurveyType::Rip) rip_component_and_line(r);
  if (import_state().column_header_flags.smartem24_file) smartem24_overlap_correction(r);
  return std::nullopt;
}

// The electrodes whose x, y and elevation the row gives from their own columns stand where
// the file puts them: marked so, for the stored reading only, the location upkeep keeps
// those positions instead of taking them from a station of the line (the electrodes down
// a hole share their line and station). The marks are taken off again after the store.
class FilePlacedElectrodes {
 public:
  FilePlacedElectrodes() {
    db::ReadingWithTexts& r = db::current_reading();
    const ImportElectrodes e = import_electrodes();
    double* ids[] = {&r.C1electrodeID, &r.C2electrodeID, &r.P1electrodeID, &r.P2electrodeID};
    const ImportElectrode* places[] = {&e.c1, &e.c2, &e.p1, &e.p2};
    for (std::size_t i = 0; i < 4; ++i) {
      const int32_t base = 10 * static_cast<int32_t>(i + 1);
      const ImportElectrode& p = *places[i];
      const bool placed = code_mapped(base + 2) && code_mapped(base + 3) && code_mapped(base + 4) &&
                          position_given_in_3d(p.X, p.Y, p.Z);
      if (!placed || *ids[i] != 0) continue;
      *ids[i] = db::kElectrodePlacedByFile;
      marked_[i] = ids[i];
    }
  }
  ~FilePlacedElectrodes() {
    for (double* id : marked_)
      if (id) *id = 0;
  }
  FilePlacedElectrodes(const FilePlacedElectrodes&) = delete;
  FilePlacedElectrodes& operator=(const FilePlacedElectrodes&) = delete;

 private:
  std::array<double*, 4> marked_{};
};

void store_column_reading(int32_t& owner, const ColumnReadingSinks& sinks, FileStations& stations,
                          ReasonTally& reasons, int32_t& status) {
  db::ReadingWithTexts& r = db::current_reading();
  const std::optional<ImportReason> kept_back = kept_back_reason();
  if (kept_back) reasons.add(*kept_back);
  if (!kept_back) {
    kestrine::debuglog::start_timer(3);
    const FilePlacedElectrodes placed_by_file;
    if (r.SurveyType == SurveyType::Csem)
      store_csem_components(owner, sinks, status);
    else
      sinks.store_reading(owner, -1, -1, r, status);
    kestrine::debuglog::stop_timer(3);
    if (status < 0) return;
  }
  add_station_locations(stations);
}

}  // namespace orvex::import
