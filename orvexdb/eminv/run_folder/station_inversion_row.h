// One result row of [Station Inversions]: the station's place, the control and start
// model it belongs to, its transmitter and receiver configuration, its result and its
// channel table. The run-folder import and the inversion runs add the row through this
// one writer, so that the row's layout lives in one place.
#pragma once

#include "eminv/records/em_records.h"

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::eminv {

struct StationInversionRow {
  std::string Line;
  double Station = 0;
  double East = 0;
  double North = 0;
  double HeliZ = 0;
  double DTM = 0;
  int32_t ControlID = 0;
  int32_t InitialModelID = 0;
  int32_t NumComponents = 0;
  // 8 Singles per transmitter: offsets X, Y, Z, pitch, roll, then 0, 0, 0.
  std::vector<float> TxStationConfig;
  // 3 Singles per receiver: offsets X, Y, Z.
  std::vector<float> RxStationConfig;
  int32_t NumIterations = 0;
  float Misfit = 0;
  float TotalTime = 0;
  // 5 Singles per iteration; empty leaves the column empty.
  std::vector<float> IterationDefs;
  int32_t NumLayers = 0;
  std::vector<float> LayerDefs;
  int32_t MaxChannels = 0;
  // One channel count per pair.
  std::vector<int32_t> NumChannels;
  // The station data table: pairs x MaxChannels x 8 Singles.
  std::vector<float> Channels;
};

// The transmitter part of a row: the station's offsets and attitude of each transmitter.
struct TransmitterPlacement {
  std::array<float, 3> offset{};
  float pitch = 0;
  float roll = 0;
};
std::vector<float> tx_station_config(const std::vector<TransmitterPlacement>& transmitters);
std::vector<float> rx_station_config(const std::vector<std::array<float, 3>>& receiver_offsets);

// The result columns from a station's result: no iteration gives 0, 0, 0; otherwise the
// misfit of the last iteration, the elapsed time and the count with every iteration's
// values. The layers read when there are any, else the start model.
void set_station_result(StationInversionRow& row, const EMStationResult& result,
                        const LayerModel& start_model);

// Adds the row to the open recordset of [Station Inversions]; returns its ID. A line
// longer than the column (kSurveyLineCharacters) is refused with a runtime_error.
int32_t add_station_inversion_row(kestrine::dao::Recordset& rs, const StationInversionRow& row);

}  // namespace orvex::eminv
