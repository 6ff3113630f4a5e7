#include "eminv/run_driver/em_observed_data.h"

#include "db/db_helpers.h"
#include "db/readings/decay_matrix.h"
#include "eminv/em_inversion_state.h"
#include "eminv/records/em_blobs.h"
#include "eminv/run_driver/em_station_call.h"
#include "processing/window_sets/time_window_set.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/recordset/row_edit.h"

#include <stdexcept>
#include <string>

namespace orvex::eminv {

using kestrine::dao::Value;

namespace {

// The decay of pair p: times and widths from the station data, the modelled value as
// the phase and working values, the unedited values (value 6) as they were.
void set_modelled_windows(db::DecayMatrix& decay, int32_t pair, int32_t count) {
  EMStationData& data = em_inversion_state().station_data;
  decay.resize(count);
  for (int32_t c = 0; c < count; ++c) {
    const auto at = [&](std::size_t v) {
      return data.at(static_cast<std::size_t>(pair), static_cast<std::size_t>(c), v);
    };
    decay.at(1, c + 1) = at(0);
    decay.at(2, c + 1) = at(1);
    for (int v = 3; v <= 5; ++v) decay.at(v, c + 1) = at(5);
  }
}

db::DecayMatrix stored_decay(kestrine::dao::Recordset& reading) {
  db::DecayMatrix decay;
  const int32_t n = std::max(reading.Fields("NumSamples").value().as_long(), 0);
  std::vector<float> values(static_cast<std::size_t>(n) * db::DecayMatrix::kValues);
  // A decay shorter than its count starts from nothing; its modelled values replace it.
  if (decode_singles(reading.Fields("ReadingData").value(), values))
    decay.assign_stored(n, std::move(values));
  return decay;
}

void update_display_copy(int32_t s, int32_t count) {
  view::ViewState& view = view::view_state();
  if (s < 1) return;
  const auto& range = view.cell_reading_range;
  if (view.current_level >= 0 && view.current_level < range.n1 && s < range.n2 && range.n3 > 1) {
    const int32_t index = range(view.current_level, s, 1);
    if (index >= 1 && static_cast<std::size_t>(index) < view.display_readings.size()) {
      db::ReadingValues& shown = view.display_readings[static_cast<std::size_t>(index)];
      shown.NumSamples = count;
      set_modelled_windows(shown.ReadingData, 0, count);
    }
  }
  if (static_cast<std::size_t>(s) < view.em_plot_point_values.size()) {
    std::vector<double>& values = view.em_plot_point_values[static_cast<std::size_t>(s)];
    EMStationData& data = em_inversion_state().station_data;
    for (int32_t c = 0; c < count && static_cast<std::size_t>(c + 1) < values.size(); ++c)
      values[static_cast<std::size_t>(c + 1)] = data.at(0, static_cast<std::size_t>(c), 5);
  }
}

}  // namespace

void write_modelled_readings(const PairReadingLookup& reading_of, bool copy_to_observed,
                             int32_t s) {
  EmInversionState& em = em_inversion_state();
  for (int32_t p = 0; p < em.control.NumberTxRxPairs; ++p) {
    const int32_t count = pair_channel_count(p);
    if (copy_to_observed)
      for (int32_t c = 0; c < count; ++c)
        em.station_data.at(static_cast<std::size_t>(p), static_cast<std::size_t>(c), 4) =
            em.station_data.at(static_cast<std::size_t>(p), static_cast<std::size_t>(c), 5);
    std::optional<kestrine::dao::Recordset> reading = reading_of(p);
    if (!reading) continue;
    db::DecayMatrix decay = stored_decay(*reading);
    set_modelled_windows(decay, p, count);
    const int32_t id = reading->Fields("ReadingID").value().as_long();
    kestrine::dao::RowEdit edit = kestrine::dao::RowEdit::edit(*reading);
    reading->Fields("NumSamples") = Value(count);
    const auto stored = decay.stored_values();
    reading->Fields("ReadingData") =
        Value(processing::encode_window_values(std::vector<float>(stored.begin(), stored.end())));
    edit.update();
    db::append_audit_record("Readings Data Table", util::util_state().user_name,
                            "Modelled EM decay stored in reading " + std::to_string(id));
  }
  update_display_copy(s, pair_channel_count(0));
}

}  // namespace orvex::eminv
