// How the coordinate values of ELREC binary records become line numbers and electrode
// stations: for each geometry item, which value of the record supplies it and what is
// added to it. The choices hold for every import until the program ends and are never
// saved in the settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvex::import {

// The geometry items of the choices; entry 8 is not used.
enum ElrecCoordinateItem : int32_t {
  kTxLine = 0,
  kRxLine = 1,
  kC1 = 2,
  kC2 = 3,
  kP1 = 4,
  kP2 = 5,
  kTx2 = 6,
  kRx2 = 7
};

struct ElrecCoordinateChoices {
  static constexpr std::array<int32_t, 9> kStartSources{5, 7, 1, 2, 3, 4, 5, 7, 0};
  std::array<int32_t, 9> elrec_coord_source = kStartSources;  // 1-based value positions
  std::array<float, 9> elrec_coord_offset{};
};

ElrecCoordinateChoices& elrec_coordinate_choices();
void reset_elrec_coordinate_choices();

// The dialog that edits the choices, without its widgets: the combos hold a selection
// index (-1 for none), the text boxes their texts.
class ElrecCoordinatesDialog {
 public:
  static constexpr int32_t kItems = 8;

  // Load: the stored sources and offsets, and the map-to-local choice.
  ElrecCoordinatesDialog();

  std::array<int32_t, kItems> selection{};
  std::array<std::string, kItems> offset_text;
  bool convert_map_to_local = false;
  bool open = true;

  // The start-up sources in the combos; nothing is stored.
  void default_sources();
  // Stores item after item; a non-numeric offset is shown and leaves the window open
  // with the items before it stored.
  void done();
  void cancel() { open = false; }
};

}  // namespace orvex::import
