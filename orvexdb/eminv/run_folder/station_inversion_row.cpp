#include "eminv/run_folder/station_inversion_row.h"

#include "eminv/records/em_blobs.h"
#include "eminv/run_folder/run_line_label.h"

#include "dao/recordset/row_edit.h"

#include <stdexcept>
#include <string>

namespace orvex::eminv {

using kestrine::dao::Value;

std::vector<float> tx_station_config(const std::vector<TransmitterPlacement>& transmitters) {
  std::vector<float> config;
  for (const TransmitterPlacement& t : transmitters)
    config.insert(config.end(),
                  {t.offset[0], t.offset[1], t.offset[2], t.pitch, t.roll, 0.0f, 0.0f, 0.0f});
  return config;
}

std::vector<float> rx_station_config(const std::vector<std::array<float, 3>>& receiver_offsets) {
  std::vector<float> config;
  for (const auto& r : receiver_offsets) config.insert(config.end(), r.begin(), r.end());
  return config;
}

void set_station_result(StationInversionRow& row, const EMStationResult& result,
                        const LayerModel& start_model) {
  const auto iterations = static_cast<std::size_t>(std::max(result.iteration_count, 0));
  row.IterationDefs.clear();
  if (iterations == 0 || result.iterations.size() < iterations) {
    row.NumIterations = 0;
    row.Misfit = 0;
    row.TotalTime = 0;
  } else {
    row.NumIterations = result.iteration_count;
    row.Misfit = result.iterations[iterations - 1][0];
    row.TotalTime = result.run_time;
    for (std::size_t i = 0; i < iterations; ++i)
      row.IterationDefs.insert(row.IterationDefs.end(), result.iterations[i].begin(),
                               result.iterations[i].end());
  }
  const auto layers = static_cast<std::size_t>(std::max(result.layer_count, 0));
  if (layers > 0 && result.layers.size() >= layers) {
    row.NumLayers = result.layer_count;
    row.LayerDefs.clear();
    for (std::size_t i = 0; i < layers; ++i)
      row.LayerDefs.insert(row.LayerDefs.end(), result.layers[i].begin(), result.layers[i].end());
  } else {
    row.NumLayers = start_model.NumLayers;
    row.LayerDefs = start_model.LayerDefs;
  }
}

int32_t add_station_inversion_row(kestrine::dao::Recordset& rs, const StationInversionRow& row) {
  // Said in the program's terms: the engine would only say that the field is too small.
  if (row.Line.size() > kSurveyLineCharacters)
    throw std::runtime_error("The line " + row.Line + " is longer than the " +
                             std::to_string(kSurveyLineCharacters) + " characters a line may have");
  kestrine::dao::RowEdit edit = kestrine::dao::RowEdit::add(rs);
  rs.Fields("Line") = Value(row.Line);
  rs.Fields("Station") = Value(row.Station);
  rs.Fields("East") = Value(row.East);
  rs.Fields("North") = Value(row.North);
  rs.Fields("HeliZ") = Value(row.HeliZ);
  rs.Fields("DTM") = Value(row.DTM);
  rs.Fields("ControlID") = Value(row.ControlID);
  rs.Fields("InitialModelID") = Value(row.InitialModelID);
  rs.Fields("NumComponents") = Value(row.NumComponents);
  rs.Fields("TxStationConfig") = singles_blob(row.TxStationConfig);
  rs.Fields("RxStationConfig") = singles_blob(row.RxStationConfig);
  rs.Fields("NumIterations") = Value(row.NumIterations);
  rs.Fields("Misfit") = Value(row.Misfit);
  rs.Fields("TotalTime") = Value(row.TotalTime);
  if (!row.IterationDefs.empty()) rs.Fields("IterationDefs") = singles_blob(row.IterationDefs);
  rs.Fields("NumLayers") = Value(row.NumLayers);
  rs.Fields("LayerDefs") = singles_blob(row.LayerDefs);
  rs.Fields("MaxChannels") = Value(row.MaxChannels);
  rs.Fields("NumChannels") = longs_blob(row.NumChannels);
  rs.Fields("Channels") = singles_blob(row.Channels);
  // The counter is known as soon as the row is started.
  const int32_t id = rs.Fields("ID").value().as_long();
  edit.update();
  return id;
}

}  // namespace orvex::eminv
