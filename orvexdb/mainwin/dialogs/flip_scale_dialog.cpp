#include "mainwin/dialogs/flip_scale_dialog.h"

#include "processing/processing_state.h"
#include "prompt/prompt.h"
#include "util/numbers/locale_numbers.h"
#include "util/util_state.h"

namespace orvex::mainwin {

bool FlipScaleDialog::proceed() {
  const float value = util::is_numeric(text) ? static_cast<float>(util::leading_number(text)) : 0;
  if (value == 0.0f) {
    kestrine::prompt::message_box("The specified value is not valid");
    return false;
  }
  processing::processing_state().decay_scale = value;
  util::util_state().dialog_cancelled = 0;
  return true;
}

void FlipScaleDialog::cancel() { util::util_state().dialog_cancelled = -1; }

}  // namespace orvex::mainwin
