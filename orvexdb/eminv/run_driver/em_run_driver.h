// The EM inversion run: the TEM stations of the displayed line inverted or
// forward-modelled one by one through the EM inversion library, one [Station
// Inversions] row per station and control, a progress log on the run panel, and pause
// or stop between stations. Every run, from the menu, the batch command line or the
// configuration window, goes through this one routine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::eminv {

// What the modelled values are computed from and where they go.
enum ForwardModelCode : int32_t {
  kInvert = 0,
  kForwardInitial = 1,
  kForwardFinal = 2,
  kInitialToObserved = -1,
  kFinalToObserved = -2,
  kFinalToObservedThenInvert = -3,
};

struct EmRunParameters {
  // 0 plain, 1 resume (stations with a result are skipped), 2 process control list.
  int32_t iOpt = 0;
  int32_t iFwd = kInvert;
  // 1: each station may start from the previous station's final model.
  int32_t iPrev = 0;
  std::string CurrentLine;
  int32_t ControlID = 0;
  int32_t InitialModelID = 0;
  // Station (or list entry) range, 1-based; 0 means the first and the last.
  int32_t iStart = 0;
  int32_t iEnd = 0;
  int32_t istep = 1;
  float prevMisfitThreshold = 0;
  float timeOffset = 0;
  // Applied to observed values and error floors for the call; 0 or below is none.
  float AmplitudeScale = 0;
  int32_t RejectMisfitIncrease = 0;
  // Decay-graph refresh: 0 none, 1 each station, n > 1 cleared every n-th station.
  int32_t iskip = 0;
};

// What a run calls outside itself; an empty member takes its default.
struct EmRunServices {
  // Redraws the decay graph after a station, over the curves shown when keep_curves.
  // Default: the display's repeat graph.
  std::function<void(bool keep_curves)> redraw_decay_graph;
};

// Runs the stations; changes iStart, iEnd, ControlID and InitialModelID in place. A
// call made while another run is active returns at once and changes nothing.
void run_emlayer_inversion(EmRunParameters& run);
// The same run, calling the services given instead of their defaults.
void run_emlayer_inversion_with(EmRunParameters& run, const EmRunServices& services);

}  // namespace orvex::eminv
