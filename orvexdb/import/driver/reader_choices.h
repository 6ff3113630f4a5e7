// The import window's choices the readers use, taken from the window once, when the run
// starts (Import, Scan or the display of a chosen file), and handed to each reader in
// its call: what the user changes in the window while the run reads has no effect on it.
#pragma once

#include <cstddef>

namespace orvex::import {

struct ReaderChoices {
  // "Swap Elrec coord order": the ELREC binary readers exchange the record's first four
  // coordinates with its next four before they place the electrodes.
  bool swap_elrec_coordinate_order = false;
  // While the window shows a chosen binary file: how many characters of its listing the
  // pane takes (0, as every run of a button has it: every reading is listed).
  std::size_t shown_listing_characters = 0;
};

}  // namespace orvex::import
