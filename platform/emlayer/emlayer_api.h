// The EM layered-earth inversion library (EMlayer), an outside library that this system
// cannot ship. The program reaches it only through this interface; the implementation
// installed by default reports it as not installed, the EM area binds a real library by
// absolute path, and tests install a double.
//
// One call, 35 arguments, all by reference: the address of a scalar or the first
// element of an array. Integers are 32-bit, reals single precision; arrays are dense
// with the first index varying fastest. A failure to reach the library throws
// EmLayerError; a non-zero status (argument 35) is a normal outcome of a call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrine::emlayer {

class EmLayerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Room of the fixed-size tables of the call.
inline constexpr std::size_t kMaxTx = 4;
inline constexpr std::size_t kMaxRx = 4;
inline constexpr std::size_t kMaxPairs = 4;
inline constexpr std::size_t kMaxLayers = 256;
inline constexpr std::size_t kMaxIterations = 256;
inline constexpr std::size_t kValuesPerLayer = 8;
inline constexpr std::size_t kValuesPerChannel = 8;
inline constexpr std::size_t kValuesPerIteration = 5;
inline constexpr std::size_t kLayerValues = kValuesPerLayer * kMaxLayers;              // 8 x 256
inline constexpr std::size_t kIterationValues = kValuesPerIteration * kMaxIterations;  // 5 x 256

// The 35 arguments in the library's order. Scalars are pointers to the caller's
// variables; the fixed tables are spans of their exact extent; the spans whose size
// depends on the counts (9, 29) and the two large outputs (31, 33) are checked by
// emlayer_shape_problem before any call.
struct EmLayerArgs {
  int32_t* iterations = nullptr;                 // 1: 0 = forward calculation only
  float* smoothness = nullptr;                   // 2
  int32_t* number_tx = nullptr;                  // 3
  int32_t* number_rx = nullptr;                  // 4
  int32_t* number_pairs = nullptr;               // 5
  std::span<int32_t, 2 * kMaxPairs> pair_table;  // 6: Tx and Rx number of each pair
  std::span<int32_t, kMaxTx> waveform_lengths;   // 7
  int32_t* max_waveform = nullptr;               // 8
  std::span<float> waveforms;                    // 9: 2 x arg 8 x arg 3
  std::span<int32_t, kMaxTx> tx_loop_type;       // 10
  std::span<int32_t, kMaxTx> tx_orientation;     // 11
  std::span<int32_t, kMaxTx> tx_turns;           // 12
  std::span<float, kMaxTx> tx_frequency;         // 13
  std::span<float, 2 * kMaxTx> tx_loop_size;     // 14: X and Y of each transmitter
  std::span<float, kMaxTx> tx_offset_x;          // 15
  std::span<float, kMaxTx> tx_offset_y;          // 16
  std::span<float, kMaxTx> tx_offset_z;          // 17
  std::span<float, 3 * kMaxTx> tx_attitude;      // 18: pitch, roll, third value
  std::span<int32_t, kMaxRx> rx_domain;          // 19
  std::span<int32_t, kMaxRx> rx_type;            // 20
  std::span<int32_t, kMaxRx> rx_orientation;     // 21
  std::span<float, kMaxRx> rx_area;              // 22
  std::span<float, kMaxRx> error_floor;          // 23
  std::span<float, kMaxRx> rx_offset_x;          // 24
  std::span<float, kMaxRx> rx_offset_y;          // 25
  std::span<float, kMaxRx> rx_offset_z;          // 26
  std::span<int32_t, kMaxRx> channel_counts;     // 27
  int32_t* max_channels = nullptr;               // 28
  std::span<float> station_data;                 // 29: 8 x arg 28 x arg 5, elements 6-8 out
  int32_t* layer_count = nullptr;                // 30: in and out
  std::span<float> layers;                       // 31: 8 x 256, in and out
  int32_t* iterations_done = nullptr;            // 32: out
  std::span<float> iteration_values;             // 33: 5 x 256, value 1 = misfit, out
  float* elapsed_time = nullptr;                 // 34: out
  int32_t* status = nullptr;                     // 35: out, 0 = success
};

// The same 35 arguments held by value: the storage a caller passes from, and the copy a
// double records of what arrived. Fixed tables are arrays; the sized ones are vectors.
struct EmLayerBuffers {
  int32_t iterations = 0;
  float smoothness = 0;
  int32_t number_tx = 0;
  int32_t number_rx = 0;
  int32_t number_pairs = 0;
  std::array<int32_t, 2 * kMaxPairs> pair_table{};
  std::array<int32_t, kMaxTx> waveform_lengths{};
  int32_t max_waveform = 0;
  std::vector<float> waveforms;
  std::array<int32_t, kMaxTx> tx_loop_type{};
  std::array<int32_t, kMaxTx> tx_orientation{};
  std::array<int32_t, kMaxTx> tx_turns{};
  std::array<float, kMaxTx> tx_frequency{};
  std::array<float, 2 * kMaxTx> tx_loop_size{};
  std::array<float, kMaxTx> tx_offset_x{};
  std::array<float, kMaxTx> tx_offset_y{};
  std::array<float, kMaxTx> tx_offset_z{};
  std::array<float, 3 * kMaxTx> tx_attitude{};
  std::array<int32_t, kMaxRx> rx_domain{};
  std::array<int32_t, kMaxRx> rx_type{};
  std::array<int32_t, kMaxRx> rx_orientation{};
  std::array<float, kMaxRx> rx_area{};
  std::array<float, kMaxRx> error_floor{};
  std::array<float, kMaxRx> rx_offset_x{};
  std::array<float, kMaxRx> rx_offset_y{};
  std::array<float, kMaxRx> rx_offset_z{};
  std::array<int32_t, kMaxRx> channel_counts{};
  int32_t max_channels = 0;
  std::vector<float> station_data;
  int32_t layer_count = 0;
  std::vector<float> layers = std::vector<float>(kLayerValues, 0.0F);
  int32_t iterations_done = 0;
  std::vector<float> iteration_values = std::vector<float>(kIterationValues, 0.0F);
  float elapsed_time = 0;
  int32_t status = 0;
};

// The library's entry, "EMLAYERDLL": the 35 arguments as plain addresses, in order.
extern "C" {
typedef void EmLayerEntry(int32_t*, float*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                          int32_t*, float*, int32_t*, int32_t*, int32_t*, float*, float*, float*,
                          float*, float*, float*, int32_t*, int32_t*, int32_t*, float*, float*,
                          float*, float*, float*, int32_t*, int32_t*, float*, int32_t*, float*,
                          int32_t*, float*, float*, int32_t*);
}
inline constexpr const char* kEmLayerEntryName = "EMLAYERDLL";

// Calls an entry with the arguments' addresses, in the library's order.
void call_entry(EmLayerEntry* entry, EmLayerArgs& args);

// Arguments pointing into the buffers (which must outlive them).
EmLayerArgs args_of(EmLayerBuffers& buffers);
// A copy of the values the arguments point at (spans copied as long as they are).
EmLayerBuffers values_of(const EmLayerArgs& args);

// Why the arguments cannot be passed to the library, or empty when they can: a null
// scalar, a count outside its table, or a span shorter than its documented shape.
std::string emlayer_shape_problem(const EmLayerArgs& args);

class EmLayerApi {
 public:
  virtual ~EmLayerApi() = default;
  // Runs the forward calculation or the inversion. Throws EmLayerError when the library
  // cannot be reached or the arguments do not have their shapes.
  virtual void invoke(EmLayerArgs& args) = 0;
};

// The message of a library that cannot be found.
inline constexpr const char* kEmLayerNotInstalled =
    "The EM inversion library (EMlayer) is not installed";

// What is shipped: every call throws "The EM inversion library (EMlayer) is not
// installed".
class NotInstalledEmLayer : public EmLayerApi {
 public:
  void invoke(EmLayerArgs& args) override;
};

EmLayerApi& current_emlayer();
// Installs an implementation and returns the one it replaces; null puts the
// not-installed one back.
std::shared_ptr<EmLayerApi> install_emlayer(std::shared_ptr<EmLayerApi> api);

}  // namespace kestrine::emlayer
