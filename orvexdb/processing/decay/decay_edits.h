// The edit actions of the decay engine on a decoded decay: a window or frequency decay
// (N x 6) or the samples of a time series.
#pragma once

#include "processing/decay/decay_matrix.h"
#include "processing/decay/decay_outputs.h"

#include <cstdint>
#include <vector>

namespace orvex::processing {

enum class DecayAction : int16_t {
  Flip = 0,
  RecalculateOnly = 1,
  FitEmCoupling = 2,
  RemoveEmCoupling = 3,
  ClearEdits = 4,
  Scale = 5,
  ClearAllEdits = 6,
  SetWorkingValues = 7,
  FlipAll = 8,
  OverlapCorrection = 20,
  FitBaseLevel = 22,
  PowerLawDecay = -2,
};

// Whether the code edits (and so stores) the decay.
bool action_edits_decay(int16_t action);

// The decay being edited: `windows` for a window or frequency decay, else `samples`.
struct EditedDecay {
  DecayMatrix windows;
  std::vector<float> samples;
  bool time_series = false;
  float rate = 0.0f;  // samples per second of a time series
};

// Applies the action. False when the user abandoned the EM-amplitude question (nothing
// is to be stored). Failures (a fit without rows, a degenerate fit, a time series given
// the overlap correction) raise.
bool apply_decay_action(int16_t action, EditedDecay& decay, const DecayOutputs& caller_values);

// Scales a value unless it is a missing or unset marker.
float scaled_value(float value, float scale, float offset);

}  // namespace orvex::processing
