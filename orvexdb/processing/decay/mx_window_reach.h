// How far the windows of a line's decays reach into the Mx window they are given: a
// window that runs past the last window gives Mx over the part the decays cover only, and
// the user is told so, in one wording wherever the window is used.
#pragma once

#include "util/runtime/mx_window.h"

#include "dao/dao.h"

#include <optional>
#include <string>

namespace orvex::processing {

// The end (ms) of a window of the given centre and width.
inline float window_end(float centre, float width) { return centre + width / 2; }

// The end (ms) of the last window of the decay the engine has just processed on the row;
// nothing for a short decay (the engine loads none) or a frequency-domain one (its windows
// are frequencies).
std::optional<float> processed_decay_end(kestrine::dao::Recordset& rs);

// Whether decays whose windows end at `last_window_end` stop before the window does.
inline bool ends_before_window(float last_window_end, const util::MxWindow& window) {
  return last_window_end < window.end;
}

// What the user is told of the line whose windows end early: where they end, and the Mx
// range the line really has, e.g. "The windows of 100N end at 900 ms: its Mx covers 590
// to 900 ms".
std::string short_decay_note(const std::string& line, float last_window_end,
                             const util::MxWindow& window);

}  // namespace orvex::processing
