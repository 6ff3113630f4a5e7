// "Edit Electrode Coordinates": the along-line positions of the four electrodes of one
// reading (C1, C2 of the transmitter, P1, P2 of the receiver), with buttons that step
// them by an increment. Poles follow their partner: for TEM, pole-pole and downhole
// pole-pole arrays C2 = C1 and P2 = P1, for dipole-pole P2 = P1. Apply validates the
// boxes and gives the positions with dialog_cancelled 0; Cancel and the close box set
// -1 and give nothing. The dialog reads and writes no table.
#pragma once

#include "processing/electrode_positions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orvex::mainwin {

class ElectrodeCoordinateDialog {
 public:
  enum Box { C1, C2, P1, P2 };
  static constexpr int button_count = 14;

  ElectrodeCoordinateDialog(int32_t survey_type, const processing::ElectrodePositions& positions);

  std::array<std::string, 4> boxes;
  std::string increment;

  // Whether the C2 and P2 boxes (with their labels) and each button are shown.
  bool box_visible(Box b) const { return box_visible_[b]; }
  bool button_visible(int index) const { return button_visible_[static_cast<size_t>(index)]; }

  // Increment button 0..13.
  void press_increment(int index);
  // The positions to store, or none when a box was refused (its message shown).
  std::optional<processing::ElectrodePositions> apply();
  // Cancel, or the window's close box.
  void cancel();

 private:
  int32_t survey_type_;
  std::array<bool, 4> box_visible_{true, true, true, true};
  std::array<bool, button_count> button_visible_{};
};

}  // namespace orvex::mainwin
