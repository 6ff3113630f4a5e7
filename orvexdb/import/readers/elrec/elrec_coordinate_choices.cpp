#include "import/readers/elrec/elrec_coordinate_choices.h"

#include "import/import_options.h"
#include "prompt/prompt.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_text.h"

namespace orvex::import {

namespace {
ElrecCoordinateChoices g_choices;
}

ElrecCoordinateChoices& elrec_coordinate_choices() { return g_choices; }
void reset_elrec_coordinate_choices() { g_choices = ElrecCoordinateChoices{}; }

ElrecCoordinatesDialog::ElrecCoordinatesDialog() {
  const ElrecCoordinateChoices& c = elrec_coordinate_choices();
  for (int32_t i = 0; i < kItems; ++i) {
    const auto k = static_cast<std::size_t>(i);
    selection[k] = c.elrec_coord_source[k] - 1;
    offset_text[k] = util::format_number(c.elrec_coord_offset[k], 1, false);
  }
  convert_map_to_local = import_options().import_map_to_local != 0;
}

void ElrecCoordinatesDialog::default_sources() {
  for (std::size_t k = 0; k < kItems; ++k)
    selection[k] = ElrecCoordinateChoices::kStartSources[k] - 1;
}

void ElrecCoordinatesDialog::done() {
  ElrecCoordinateChoices& c = elrec_coordinate_choices();
  for (std::size_t k = 0; k < kItems; ++k) {
    c.elrec_coord_source[k] = selection[k] + 1;
    const auto value = util::locale_number(offset_text[k]);
    if (!value) {
      kestrine::prompt::message_box("The coord offset: " + offset_text[k] + " is not valid");
      return;
    }
    c.elrec_coord_offset[k] = static_cast<float>(*value);
  }
  import_options().import_map_to_local = convert_map_to_local ? -1 : 0;
  open = false;
}

}  // namespace orvex::import
