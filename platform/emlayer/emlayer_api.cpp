#include "emlayer/emlayer_api.h"

#include <algorithm>
#include <type_traits>

namespace kestrine::emlayer {

namespace {

std::shared_ptr<EmLayerApi>& installed() {
  static std::shared_ptr<EmLayerApi> api = std::make_shared<NotInstalledEmLayer>();
  return api;
}

template <typename T, std::size_t N>
void copy_span(std::span<T, N> from, std::array<std::remove_const_t<T>, N>& to) {
  std::copy(from.begin(), from.end(), to.begin());
}

std::vector<float> copy_span(std::span<float> from) { return {from.begin(), from.end()}; }

template <typename T>
T value_at(const T* p) {
  return p ? *p : T{};
}

}  // namespace

EmLayerArgs args_of(EmLayerBuffers& b) {
  return EmLayerArgs{
      .iterations = &b.iterations,
      .smoothness = &b.smoothness,
      .number_tx = &b.number_tx,
      .number_rx = &b.number_rx,
      .number_pairs = &b.number_pairs,
      .pair_table = b.pair_table,
      .waveform_lengths = b.waveform_lengths,
      .max_waveform = &b.max_waveform,
      .waveforms = b.waveforms,
      .tx_loop_type = b.tx_loop_type,
      .tx_orientation = b.tx_orientation,
      .tx_turns = b.tx_turns,
      .tx_frequency = b.tx_frequency,
      .tx_loop_size = b.tx_loop_size,
      .tx_offset_x = b.tx_offset_x,
      .tx_offset_y = b.tx_offset_y,
      .tx_offset_z = b.tx_offset_z,
      .tx_attitude = b.tx_attitude,
      .rx_domain = b.rx_domain,
      .rx_type = b.rx_type,
      .rx_orientation = b.rx_orientation,
      .rx_area = b.rx_area,
      .error_floor = b.error_floor,
      .rx_offset_x = b.rx_offset_x,
      .rx_offset_y = b.rx_offset_y,
      .rx_offset_z = b.rx_offset_z,
      .channel_counts = b.channel_counts,
      .max_channels = &b.max_channels,
      .station_data = b.station_data,
      .layer_count = &b.layer_count,
      .layers = b.layers,
      .iterations_done = &b.iterations_done,
      .iteration_values = b.iteration_values,
      .elapsed_time = &b.elapsed_time,
      .status = &b.status,
  };
}

EmLayerBuffers values_of(const EmLayerArgs& a) {
  EmLayerBuffers b;
  b.iterations = value_at(a.iterations);
  b.smoothness = value_at(a.smoothness);
  b.number_tx = value_at(a.number_tx);
  b.number_rx = value_at(a.number_rx);
  b.number_pairs = value_at(a.number_pairs);
  copy_span(a.pair_table, b.pair_table);
  copy_span(a.waveform_lengths, b.waveform_lengths);
  b.max_waveform = value_at(a.max_waveform);
  b.waveforms = copy_span(a.waveforms);
  copy_span(a.tx_loop_type, b.tx_loop_type);
  copy_span(a.tx_orientation, b.tx_orientation);
  copy_span(a.tx_turns, b.tx_turns);
  copy_span(a.tx_frequency, b.tx_frequency);
  copy_span(a.tx_loop_size, b.tx_loop_size);
  copy_span(a.tx_offset_x, b.tx_offset_x);
  copy_span(a.tx_offset_y, b.tx_offset_y);
  copy_span(a.tx_offset_z, b.tx_offset_z);
  copy_span(a.tx_attitude, b.tx_attitude);
  copy_span(a.rx_domain, b.rx_domain);
  copy_span(a.rx_type, b.rx_type);
  copy_span(a.rx_orientation, b.rx_orientation);
  copy_span(a.rx_area, b.rx_area);
  copy_span(a.error_floor, b.error_floor);
  copy_span(a.rx_offset_x, b.rx_offset_x);
  copy_span(a.rx_offset_y, b.rx_offset_y);
  copy_span(a.rx_offset_z, b.rx_offset_z);
  copy_span(a.channel_counts, b.channel_counts);
  b.max_channels = value_at(a.max_channels);
  b.station_data = copy_span(a.station_data);
  b.layer_count = value_at(a.layer_count);
  b.layers = copy_span(a.layers);
  b.iterations_done = value_at(a.iterations_done);
  b.iteration_values = copy_span(a.iteration_values);
  b.elapsed_time = value_at(a.elapsed_time);
  b.status = value_at(a.status);
  return b;
}

std::string emlayer_shape_problem(const EmLayerArgs& a) {
  if (!a.iterations || !a.smoothness || !a.number_tx || !a.number_rx || !a.number_pairs ||
      !a.max_waveform || !a.max_channels || !a.layer_count || !a.iterations_done ||
      !a.elapsed_time || !a.status)
    return "a scalar argument has no variable";
  // The library reads the counts as sizes of the tables it is given.
  if (*a.number_tx < 0 || *a.number_tx > static_cast<int32_t>(kMaxTx))
    return "the transmitter count is outside 0 to 4";
  if (*a.number_rx < 0 || *a.number_rx > static_cast<int32_t>(kMaxRx))
    return "the receiver count is outside 0 to 4";
  if (*a.number_pairs < 0 || *a.number_pairs > static_cast<int32_t>(kMaxPairs))
    return "the Tx/Rx pair count is outside 0 to 4";
  if (*a.max_waveform < 0 || *a.max_channels < 0) return "a waveform or channel size is negative";
  if (*a.layer_count < 0 || *a.layer_count > static_cast<int32_t>(kMaxLayers))
    return "the layer count is outside 0 to 256";
  const auto waveform_size =
      2ULL * static_cast<uint64_t>(*a.max_waveform) * static_cast<uint64_t>(*a.number_tx);
  if (a.waveforms.size() < waveform_size)
    return "the waveforms are shorter than 2 x the largest waveform x the transmitters";
  const auto station_size = static_cast<uint64_t>(kValuesPerChannel) *
                            static_cast<uint64_t>(*a.max_channels) *
                            static_cast<uint64_t>(*a.number_pairs);
  if (a.station_data.size() < station_size)
    return "the station data is shorter than 8 x the largest channel count x the pairs";
  if (a.layers.size() < kLayerValues) return "the layer definitions are shorter than 8 x 256";
  if (a.iteration_values.size() < kIterationValues)
    return "the iteration values are shorter than 5 x 256";
  return {};
}

void call_entry(EmLayerEntry* entry, EmLayerArgs& a) {
  entry(a.iterations, a.smoothness, a.number_tx, a.number_rx, a.number_pairs, a.pair_table.data(),
        a.waveform_lengths.data(), a.max_waveform, a.waveforms.data(), a.tx_loop_type.data(),
        a.tx_orientation.data(), a.tx_turns.data(), a.tx_frequency.data(), a.tx_loop_size.data(),
        a.tx_offset_x.data(), a.tx_offset_y.data(), a.tx_offset_z.data(), a.tx_attitude.data(),
        a.rx_domain.data(), a.rx_type.data(), a.rx_orientation.data(), a.rx_area.data(),
        a.error_floor.data(), a.rx_offset_x.data(), a.rx_offset_y.data(), a.rx_offset_z.data(),
        a.channel_counts.data(), a.max_channels, a.station_data.data(), a.layer_count,
        a.layers.data(), a.iterations_done, a.iteration_values.data(), a.elapsed_time, a.status);
}

void NotInstalledEmLayer::invoke(EmLayerArgs&) { throw EmLayerError(kEmLayerNotInstalled); }

EmLayerApi& current_emlayer() { return *installed(); }

std::shared_ptr<EmLayerApi> install_emlayer(std::shared_ptr<EmLayerApi> api) {
  auto previous = installed();
  installed() = api ? std::move(api) : std::make_shared<NotInstalledEmLayer>();
  return previous;
}

}  // namespace kestrine::emlayer
