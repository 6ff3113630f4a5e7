#include "eminv/run_driver/em_station_call.h"

#include "eminv/em_inversion_state.h"

#include "emlayer/emlayer_api.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace orvex::eminv {

namespace em = kestrine::emlayer;

namespace {

constexpr float kNoValue = -1e30F;

void check_member(int32_t value, const char* what) {
  if (value < 1 || value > max_em_entries)
    throw std::runtime_error(std::string("A transmitter/receiver pair names ") + what + " " +
                             std::to_string(value) + "; 1 to 4 are possible");
}

void check_counts(const EMInversionControl& c) {
  for (const int32_t n : {c.NumberTx, c.NumberRx, c.NumberTxRxPairs})
    if (n < 1 || n > max_em_entries)
      throw std::runtime_error("The inversion control has " + std::to_string(n) +
                               " transmitters, receivers or pairs; 1 to 4 are possible");
}

template <typename T, std::size_t N>
void copy_entries(const std::array<T, N>& from, std::array<T, N>& to) {
  std::copy(from.begin(), from.end(), to.begin());
}

}  // namespace

int32_t pair_channel_count(int32_t pair) {
  const EmInversionState& em = em_inversion_state();
  const auto& members = em.control.TxRxPairs[static_cast<std::size_t>(pair)];
  check_member(members[0], "transmitter");
  check_member(members[1], "receiver");
  const int32_t count = em.receivers.NumChannels[static_cast<std::size_t>(members[1] - 1)];
  if (count < 0 || count > em.receivers.MaxChannels)
    throw std::runtime_error("A receiver's channel count is outside its table");
  return count;
}

StationCallResult call_station(int32_t iterations, const LayerModel& model, float time_offset,
                               float scale) {
  EmInversionState& em = em_inversion_state();
  const EMInversionControl& c = em.control;
  check_counts(c);
  if (model.NumLayers < 0 || model.NumLayers > static_cast<int32_t>(max_result_entries) ||
      model.LayerDefs.size() < static_cast<std::size_t>(model.NumLayers) * layer_values)
    throw std::runtime_error("The layer model holds " + std::to_string(model.NumLayers) +
                             " layers; 256 are possible");
  EMStationData& data = em.station_data;
  const auto room = static_cast<std::size_t>(em.receivers.MaxChannels);
  if (data.values.size() < static_cast<std::size_t>(c.NumberTxRxPairs) * room * 8)
    throw std::runtime_error("The station data table is smaller than the control's");
  const bool scaled = scale > 0;

  em::EmLayerBuffers b;
  b.iterations = iterations;
  b.smoothness = c.Smoothness;
  b.number_tx = c.NumberTx;
  b.number_rx = c.NumberRx;
  b.number_pairs = c.NumberTxRxPairs;
  std::array<bool, max_em_entries> used_rx{};
  for (int32_t p = 0; p < c.NumberTxRxPairs; ++p) {
    const auto& members = c.TxRxPairs[static_cast<std::size_t>(p)];
    check_member(members[0], "transmitter");
    check_member(members[1], "receiver");
    b.pair_table[static_cast<std::size_t>(2 * p)] = members[0];
    b.pair_table[static_cast<std::size_t>(2 * p + 1)] = members[1];
    used_rx[static_cast<std::size_t>(members[1] - 1)] = true;
  }
  const EMTransmitterSet& tx = em.transmitters;
  copy_entries(tx.NumWaveform, b.waveform_lengths);
  b.max_waveform = tx.MaxNumWaveform;
  b.waveforms = tx.Waveform;
  copy_entries(tx.TxLoopType, b.tx_loop_type);
  copy_entries(tx.TxOrientation, b.tx_orientation);
  copy_entries(tx.TxTurns, b.tx_turns);
  copy_entries(tx.TxFrequency, b.tx_frequency);
  copy_entries(tx.TxStationOffsetX, b.tx_offset_x);
  copy_entries(tx.TxStationOffsetY, b.tx_offset_y);
  copy_entries(tx.TxStationOffsetZ, b.tx_offset_z);
  for (std::size_t t = 0; t < em::kMaxTx; ++t) {
    b.tx_loop_size[2 * t] = tx.TxLoopSize[t][0];
    b.tx_loop_size[2 * t + 1] = tx.TxLoopSize[t][1];
    for (std::size_t v = 0; v < 3; ++v) b.tx_attitude[3 * t + v] = tx.TxLoopAttitude[t][v];
  }
  const EMReceiverSet& rx = em.receivers;
  copy_entries(rx.RxDomain, b.rx_domain);
  copy_entries(rx.RxType, b.rx_type);
  copy_entries(rx.RxOrientation, b.rx_orientation);
  copy_entries(rx.RxArea, b.rx_area);
  copy_entries(rx.RxOffsetX, b.rx_offset_x);
  copy_entries(rx.RxOffsetY, b.rx_offset_y);
  copy_entries(rx.RxOffsetZ, b.rx_offset_z);
  copy_entries(rx.NumChannels, b.channel_counts);
  // Each used receiver's floor is scaled once, in the call's copy only.
  for (std::size_t r = 0; r < em::kMaxRx; ++r)
    b.error_floor[r] = rx.ErrorFloor[r] * (scaled && used_rx[r] ? scale : 1.0F);
  b.max_channels = rx.MaxChannels;

  b.station_data = data.values;
  b.station_data.resize(static_cast<std::size_t>(c.NumberTxRxPairs) * room * 8);
  for (int32_t p = 0; p < c.NumberTxRxPairs; ++p) {
    const int32_t r = c.TxRxPairs[static_cast<std::size_t>(p)][1] - 1;
    const int32_t count = pair_channel_count(p);
    for (int32_t ch = 0; ch < count; ++ch) {
      const std::size_t at =
          (static_cast<std::size_t>(p) * room + static_cast<std::size_t>(ch)) * 8;
      // The receiver's global use flag switches the channel off for good.
      if (rx.Channels.size() >
              (static_cast<std::size_t>(r) * room + static_cast<std::size_t>(ch)) * 3 + 2 &&
          rx.channel(static_cast<std::size_t>(r), static_cast<std::size_t>(ch), 2) == 0.0F) {
        data.values[at + 2] = 0.0F;
        b.station_data[at + 2] = 0.0F;
      }
      if (time_offset != 0.0F) b.station_data[at] += time_offset;
      if (scaled && b.station_data[at + 4] > kNoValue) b.station_data[at + 4] *= scale;
    }
  }
  b.layer_count = model.NumLayers;
  std::copy(model.LayerDefs.begin(),
            model.LayerDefs.begin() + static_cast<std::ptrdiff_t>(model.NumLayers) * 8,
            b.layers.begin());
  b.status = 0;

  em::EmLayerArgs args = em::args_of(b);
  em::current_emlayer().invoke(args);

  StationCallResult result;
  result.status = b.status;
  result.iterations_done =
      std::clamp<int32_t>(b.iterations_done, 0, static_cast<int32_t>(em::kMaxIterations));
  if (b.iterations_done != result.iterations_done)
    throw std::runtime_error("The inversion returned " + std::to_string(b.iterations_done) +
                             " iterations; 256 are possible");
  if (b.layer_count < 0 || b.layer_count > static_cast<int32_t>(em::kMaxLayers))
    throw std::runtime_error("The inversion returned " + std::to_string(b.layer_count) +
                             " layers; 256 are possible");
  result.elapsed_time = b.elapsed_time;
  result.iteration_values = b.iteration_values;
  result.model.NumLayers = b.layer_count;
  result.model.LayerDefs.assign(b.layers.begin(), b.layers.begin() + b.layer_count * 8);
  for (std::size_t i = 0; i + 7 < data.values.size() && i + 7 < b.station_data.size(); i += 8) {
    float modelled = b.station_data[i + 5];
    if (scaled && modelled > kNoValue) modelled /= scale;
    data.values[i + 5] = modelled;
    data.values[i + 6] = b.station_data[i + 6];
    data.values[i + 7] = b.station_data[i + 7];
  }
  return result;
}

}  // namespace orvex::eminv
