// Next on the frequency page of the data definitions dialog: the base frequency and the
// number of harmonics of frequency-domain data.
#include "import/definitions/geosoft_definitions_dialog.h"

#include "import/import_state.h"
#include "processing/processing_state.h"
#include "util/numbers/print_numbers.h"

#include "base/numbers.h"
#include "prompt/prompt.h"

namespace orvex::import {

void GeosoftDefinitionsDialog::next() {
  const std::optional<double> frequency = util::read_plain_number(base_frequency_text);
  if (!frequency) {
    kestrine::prompt::message_box("The base frequency is not valid");
    return;
  }
  if (!(*frequency > 0)) {
    kestrine::prompt::message_box("The base frequency must be positive");
    return;
  }
  const std::optional<double> harmonics = util::read_plain_number(harmonics_text);
  if (!harmonics) {
    kestrine::prompt::message_box("The number of harmonics is not valid");
    return;
  }
  if (!(*harmonics > 0)) {
    kestrine::prompt::message_box("The number of harmonics must be positive");
    return;
  }
  const int32_t windows = kestrine::base::round_half_even_to_int32(*harmonics);
  import_state().column_header_values.base_frequency = static_cast<float>(*frequency);
  processing::current_window_set().NumWindows = windows;
  ColumnMapping& m = import_state().column_mapping;
  m.first_window_number = 1;
  m.last_window_number = windows;
  page_ = Page::Names;
}

}  // namespace orvex::import
