// The EM inversion library stood in for: every call is recorded with the values that
// arrived (so that tests see what a caller passed, including the outputs it set before
// the call), arguments without their shapes are refused as the bound library refuses
// them, and each call either runs a scripted entry or a small default model:
//
// - forward calculation (argument 1 = 0): the modelled value of a channel is
//   (100 / rho1)^1.5 * t^-2.5 (rho1 the first layer's resistivity, t the channel's
//   time), its misfit (observed - modelled) / modelled, its flag 1; slot 1 of the
//   iteration values is (F, 0, 0, 0, 0) with F the RMS of the misfits; no iterations,
//   the model untouched, 0.25 s, status 0.
// - inversion (argument 1 = N > 0): min(N, 3) iterations; each varying layer's
//   resistivity (vary flag neither 0 nor -1) is doubled, then held within its bounds
//   where they are not 0; the depths to the tops are recomputed from the thicknesses;
//   the channels are modelled from the new model; slot k's misfit is F0 / 2^k, F0 the
//   misfit of the model that came in.
#pragma once

#include "emlayer/emlayer_api.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvex::testing {

class EmLayerDouble : public kestrine::emlayer::EmLayerApi {
 public:
  using Args = kestrine::emlayer::EmLayerArgs;

  struct Call {
    kestrine::emlayer::EmLayerBuffers arrived;
    bool refused = false;
    std::string problem;
  };

  // Replaces the default model for one call: throws when `throw_message` is set;
  // otherwise runs the hook, then writes the outputs that are given.
  struct Script {
    std::optional<std::string> throw_message = {};
    std::function<void(Args&)> hook = {};
    std::optional<int32_t> status = {};
    std::optional<int32_t> iterations_done = {};
    std::optional<int32_t> layer_count = {};
    std::optional<float> elapsed_time = {};
  };

  std::vector<Call> calls;
  std::deque<Script> script;

  void invoke(Args& args) override {
    Call call{kestrine::emlayer::values_of(args), false, {}};
    call.problem = kestrine::emlayer::emlayer_shape_problem(args);
    call.refused = !call.problem.empty();
    calls.push_back(call);
    if (call.refused)
      throw kestrine::emlayer::EmLayerError("The EM inversion library was not called: " +
                                            call.problem);
    if (!script.empty()) {
      Script entry = std::move(script.front());
      script.pop_front();
      run(entry, args);
      return;
    }
    if (*args.iterations <= 0)
      forward(args);
    else
      invert(args);
  }

  // The RMS misfit the default model gives the station data for the model passed.
  static float model_channels(Args& a) {
    const int32_t layers = *a.layer_count;
    const float rho = layers >= 1 ? a.layers[2] : 100.0F;
    const double scale = rho > 0 ? std::pow(100.0 / rho, 1.5) : 1.0;
    const int32_t room = *a.max_channels;
    double sum = 0;
    int32_t counted = 0;
    for (int32_t p = 0; p < *a.number_pairs; ++p) {
      const int32_t rx = a.pair_table[static_cast<std::size_t>(2 * p + 1)];
      int32_t channels =
          rx >= 1 && rx <= 4 ? a.channel_counts[static_cast<std::size_t>(rx - 1)] : room;
      channels = std::clamp(channels, 0, room);
      for (int32_t c = 0; c < channels; ++c) {
        float* e = a.station_data.data() +
                   8 * (static_cast<std::size_t>(c) +
                        static_cast<std::size_t>(room) * static_cast<std::size_t>(p));
        const double t = e[0];
        const double modelled = t > 0 ? scale * std::pow(t, -2.5) : 0.0;
        const double misfit = modelled != 0 ? (e[4] - modelled) / modelled : 0.0;
        e[5] = static_cast<float>(modelled);
        e[6] = static_cast<float>(misfit);
        e[7] = 1.0F;
        sum += misfit * misfit;
        ++counted;
      }
    }
    return counted ? static_cast<float>(std::sqrt(sum / counted)) : 0.0F;
  }

 private:
  static void run(Script& entry, Args& args) {
    if (entry.throw_message) throw kestrine::emlayer::EmLayerError(*entry.throw_message);
    if (entry.hook) entry.hook(args);
    if (entry.status) *args.status = *entry.status;
    if (entry.iterations_done) *args.iterations_done = *entry.iterations_done;
    if (entry.layer_count) *args.layer_count = *entry.layer_count;
    if (entry.elapsed_time) *args.elapsed_time = *entry.elapsed_time;
  }

  static void set_slot(Args& a, int32_t slot, float misfit) {
    float* v = a.iteration_values.data() + 5 * static_cast<std::size_t>(slot - 1);
    v[0] = misfit;
    std::fill(v + 1, v + 5, 0.0F);
  }

  static void forward(Args& a) {
    set_slot(a, 1, model_channels(a));
    *a.iterations_done = 0;
    *a.elapsed_time = 0.25F;
    *a.status = 0;
  }

  static void invert(Args& a) {
    const float start = model_channels(a);
    const int32_t n = std::min(*a.iterations, 3);
    float depth = 0;
    for (int32_t i = 0; i < *a.layer_count; ++i) {
      float* l = a.layers.data() + 8 * static_cast<std::size_t>(i);
      if (l[6] != 0.0F && l[6] != -1.0F) {
        l[2] *= 2.0F;
        if (l[4] != 0.0F && l[2] < l[4]) l[2] = l[4];
        if (l[5] != 0.0F && l[2] > l[5]) l[2] = l[5];
      }
      l[0] = depth;
      depth += l[1];
    }
    model_channels(a);
    float misfit = start;
    for (int32_t k = 1; k <= n; ++k) set_slot(a, k, misfit /= 2.0F);
    *a.iterations_done = n;
    *a.elapsed_time = 0.25F;
    *a.status = 0;
  }
};

// Buffers of a call over one transmitter: `pairs` pairs (pair p on receiver p), each
// with channels at `times` whose observed value is twice the default model's for 100
// ohm m, and `layers` layers of thickness 10, resistivity 100 and vary flag 1 (their
// depths -1, for an inversion to recompute).
inline kestrine::emlayer::EmLayerBuffers emlayer_station_call(int32_t iterations, int32_t pairs,
                                                              const std::vector<float>& times,
                                                              int32_t layers) {
  kestrine::emlayer::EmLayerBuffers b;
  b.iterations = iterations;
  b.number_tx = 1;
  b.number_rx = pairs;
  b.number_pairs = pairs;
  const auto channels = static_cast<int32_t>(times.size());
  for (int32_t p = 0; p < pairs; ++p) {
    b.pair_table[static_cast<std::size_t>(2 * p)] = 1;
    b.pair_table[static_cast<std::size_t>(2 * p + 1)] = p + 1;
    b.channel_counts[static_cast<std::size_t>(p)] = channels;
  }
  b.max_channels = channels;
  b.station_data.assign(8 * times.size() * static_cast<std::size_t>(pairs), 0.0F);
  for (std::size_t c = 0; c < b.station_data.size() / 8; ++c) {
    float* e = &b.station_data[8 * c];
    e[0] = times[c % times.size()];
    e[1] = 0.1F * static_cast<float>(c + 1);
    e[2] = 1.0F;
    e[3] = 7.0F;
    e[4] = 2.0F * std::pow(e[0], -2.5F);
  }
  b.layer_count = layers;
  for (int32_t i = 0; i < layers; ++i) {
    float* l = &b.layers[8 * static_cast<std::size_t>(i)];
    l[0] = -1.0F;
    l[1] = 10.0F;
    l[2] = 100.0F;
    l[6] = 1.0F;
  }
  return b;
}

}  // namespace orvex::testing
