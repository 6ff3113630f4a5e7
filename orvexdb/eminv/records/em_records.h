// The program-wide records of the layered-earth EM inversion: the control of a run, its
// transmitters and receivers, the initial layer model, the station data table of the
// runs and the result of the last station. Entries are 0-based here; the tables keep
// the layout the inversion library takes (the values of one entry adjacent, entries in
// turn, the outer entry - transmitter, receiver, pair - last).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::eminv {

// A control has at most four transmitters, four receivers and four pairs.
inline constexpr int32_t max_em_entries = 4;
inline constexpr std::size_t waveform_values = 2;
inline constexpr std::size_t channel_values = 3;
inline constexpr std::size_t layer_values = 8;
inline constexpr std::size_t station_data_values = 8;
inline constexpr std::size_t iteration_values = 5;
// The result tables of a station hold at most this many iterations and layers.
inline constexpr std::size_t max_result_entries = 256;

template <typename T>
using PerEntry = std::array<T, max_em_entries>;

struct EMInversionControl {
  // The row the misfit display and the configuration window last asked for; set by them.
  int32_t ControlID = 0;
  std::string ControlName;
  int32_t Iterations = 0;
  int32_t ModelID = 0;
  float Smoothness = 0;
  int32_t NumberTx = 0;
  int32_t NumberRx = 0;
  int32_t NumberTxRxPairs = 0;
  // (transmitter ID, receiver ID) of each pair.
  PerEntry<std::array<int32_t, 2>> TxRxPairs{};
};

struct EMTransmitterSet {
  int32_t MaxNumWaveform = 0;
  PerEntry<int32_t> NumWaveform{};
  // NumberTx x MaxNumWaveform x 2; cells beyond a transmitter's NumWaveform are 0.
  std::vector<float> Waveform;
  PerEntry<float> TxFrequency{};
  PerEntry<int32_t> TxLoopType{};
  PerEntry<int32_t> TxOrientation{};
  PerEntry<float> TxStationOffsetX{};
  PerEntry<float> TxStationOffsetY{};
  PerEntry<float> TxStationOffsetZ{};
  // Pitch, roll and a third value that the runs set from a station's configuration.
  PerEntry<std::array<float, 3>> TxLoopAttitude{};
  PerEntry<int32_t> TxTurns{};
  // (X, Y) in metres.
  PerEntry<std::array<float, 2>> TxLoopSize{};

  // Value v (0 or 1) of sample s of transmitter t, all 0-based.
  float waveform(std::size_t t, std::size_t s, std::size_t v) const {
    return Waveform[(t * static_cast<std::size_t>(MaxNumWaveform) + s) * waveform_values + v];
  }
};

struct EMReceiverSet {
  PerEntry<int32_t> RxDomain{};
  PerEntry<int32_t> RxType{};
  PerEntry<int32_t> RxOrientation{};
  PerEntry<float> RxArea{};
  PerEntry<float> RxOffsetX{};
  PerEntry<float> RxOffsetY{};
  PerEntry<float> RxOffsetZ{};
  PerEntry<float> ErrorFloor{};
  int32_t MaxChannels = 0;
  PerEntry<int32_t> NumChannels{};
  // Receivers x MaxChannels x 3.
  std::vector<float> Channels;
  // The receiver count Channels was allocated for.
  int32_t ChannelReceivers = 0;
  // The sizes Channels and the station data table were last allocated with.
  int32_t AllocatedMaxChannels = 0;
  int32_t AllocatedPairCount = 0;

  float channel(std::size_t r, std::size_t c, std::size_t v) const {
    return Channels[(r * static_cast<std::size_t>(MaxChannels) + c) * channel_values + v];
  }
};

struct LayerModel {
  int32_t NumLayers = 0;
  // NumLayers x 8: depth to top, thickness, resistivity, 1.0, resistivity minimum and
  // maximum, resistivity and thickness vary flags.
  std::vector<float> LayerDefs;
};

// The runs' table of one station: pairs x channels x 8 values (time, width, use flag,
// 1.0, observed, modelled, misfit, weight), pair 1 first.
struct EMStationData {
  int32_t pairs = 0;
  int32_t channels = 0;
  std::vector<float> values;

  float& at(std::size_t pair, std::size_t channel, std::size_t v) {
    return values[(pair * static_cast<std::size_t>(channels) + channel) * station_data_values + v];
  }
};

// The result of the last station read or inverted.
struct EMStationResult {
  int32_t iteration_count = 0;
  // Up to 256 iterations of five values, the misfit first.
  std::vector<std::array<float, iteration_values>> iterations;
  float run_time = 0;
  int32_t layer_count = 0;
  // Up to 256 layers of eight values, as in LayerModel.
  std::vector<std::array<float, layer_values>> layers;
};

// Sizes Channels (receivers x channels x 3) and the station data table (pairs x
// channels x 8), both zero-filled, and notes the sizes used. The loader, the EM import
// and the configuration window all size them this way.
void allocate_channel_tables(EMReceiverSet& receivers, EMStationData& station_data,
                             int32_t receiver_count, int32_t pair_count, int32_t max_channels);

}  // namespace orvex::eminv
