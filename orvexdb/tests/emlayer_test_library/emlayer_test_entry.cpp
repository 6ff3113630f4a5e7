// A stand-in EM inversion library file, built beside the tests and loaded by its
// absolute path: it exports EMLAYERDLL with the 35 plain-address parameters, keeps the
// addresses and the values that arrived, and writes outputs of its own that the tests
// know. Built a second time without the entry (EMLAYER_TEST_NO_ENTRY).
#include "emlayer/emlayer_api.h"

#include <cstdint>

#define EMLAYER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void* g_addresses[36] = {};
int32_t g_arrived_ints[36] = {};
float g_arrived_smoothness = 0;
float g_arrived_layers[3] = {};
int32_t g_calls = 0;

}  // namespace

// Address of argument k (1 to 35) of the last call.
EMLAYER_EXPORT void* emlayer_test_address(int32_t k) {
  return k >= 1 && k <= 35 ? g_addresses[k] : nullptr;
}
// Arriving value of the 32-bit scalar argument k (1, 3, 4, 5, 8, 28, 30, 32, 35).
EMLAYER_EXPORT int32_t emlayer_test_arrived(int32_t k) {
  return k >= 1 && k <= 35 ? g_arrived_ints[k] : 0;
}
EMLAYER_EXPORT float emlayer_test_arrived_smoothness() { return g_arrived_smoothness; }
// Values 1 to 3 of the first layer as they arrived.
EMLAYER_EXPORT float emlayer_test_arrived_layer_value(int32_t i) {
  return i >= 1 && i <= 3 ? g_arrived_layers[i - 1] : 0;
}
EMLAYER_EXPORT int32_t emlayer_test_calls() { return g_calls; }

#ifndef EMLAYER_TEST_NO_ENTRY
EMLAYER_EXPORT void EMLAYERDLL(int32_t* iterations, float* smoothness, int32_t* ntx, int32_t* nrx,
                               int32_t* npairs, int32_t* a6, int32_t* a7, int32_t* max_waveform,
                               float* a9, int32_t* a10, int32_t* a11, int32_t* a12, float* a13,
                               float* a14, float* a15, float* a16, float* a17, float* a18,
                               int32_t* a19, int32_t* a20, int32_t* a21, float* a22, float* a23,
                               float* a24, float* a25, float* a26, int32_t* a27,
                               int32_t* max_channels, float* station, int32_t* layer_count,
                               float* layers, int32_t* done, float* values, float* elapsed,
                               int32_t* status) {
  void* all[36] = {
      nullptr, iterations,   smoothness, ntx,         nrx,    npairs, a6,     a7,      max_waveform,
      a9,      a10,          a11,        a12,         a13,    a14,    a15,    a16,     a17,
      a18,     a19,          a20,        a21,         a22,    a23,    a24,    a25,     a26,
      a27,     max_channels, station,    layer_count, layers, done,   values, elapsed, status};
  for (int k = 0; k < 36; ++k) g_addresses[k] = all[k];
  for (int k : {1, 3, 4, 5, 8, 28, 30, 32, 35}) g_arrived_ints[k] = *static_cast<int32_t*>(all[k]);
  g_arrived_smoothness = *smoothness;
  for (int i = 0; i < 3; ++i) g_arrived_layers[i] = layers[i];
  ++g_calls;

  // Outputs: elements 6-8 of each channel, one more layer (values 7), every resistivity
  // + 1000, two iterations, 3.5 s and the status 40 + the iterations asked for.
  for (int32_t p = 0; p < *npairs; ++p)
    for (int32_t c = 0; c < *max_channels; ++c) {
      float* e = station + 8 * (c + *max_channels * p);
      e[5] = 2 * e[4] + e[0];
      e[6] = 0.5F;
      e[7] = 1.0F;
    }
  if (*layer_count < 256) {
    for (int v = 0; v < 8; ++v) layers[8 * *layer_count + v] = 7.0F;
    ++*layer_count;
  }
  for (int32_t i = 0; i < *layer_count; ++i) layers[8 * i + 2] += 1000.0F;
  *done = 2;
  values[0] = 11.0F;
  values[5] = 12.0F;
  *elapsed = 3.5F;
  *status = 40 + *iterations;
}
// The entry has the seam's own type.
[[maybe_unused]] static kestrine::emlayer::EmLayerEntry* const kEntryType = &EMLAYERDLL;
#endif
