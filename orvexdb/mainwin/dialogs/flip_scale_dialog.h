// "Flip/Scale decays": asks for the multiplier that the reading editor's "Scale decays"
// then applies to every repeat at the current point. Accepting sets decay_scale and
// dialog_cancelled 0; Cancel and the close box set dialog_cancelled -1 and leave
// decay_scale as it was, so a dismissed dialog never scales with a stale multiplier.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orvex::mainwin {

class FlipScaleDialog {
 public:
  static constexpr std::array<std::string_view, 5> choices = {"-1", "-0.5", "0.5", "-2", "2"};

  // The combo box's text.
  std::string text = "-1";

  // Proceed: true when the value was taken and the dialog closes.
  bool proceed();
  // Cancel, or the window's close box.
  void cancel();
};

}  // namespace orvex::mainwin
