#include "qeledit/edit_layout.h"

namespace qel {

namespace {

TwipsRect below(TwipsRect first_row, int row) {
  first_row.top += (row - 1) * edit_layout::kRowStep;
  return first_row;
}

}  // namespace

TwipsRect label_rect(int row) { return below({600, 540, 4245, 255}, row); }

TwipsRect value_rect(FieldKind kind, int row) {
  switch (kind) {
    case kChoiceField:
      return below({4950, 495, 2385, 315}, row);
    case kYesNoField:
      return below({4950, 495, 255, 315}, row);
    case kTextField:
    case kColourField:
    case kNumberField:
      break;
  }
  return below({4950, 510, 2265, 285}, row);
}

int fitted_height(int count) {
  return label_rect(1).top + (count - 1) * edit_layout::kRowStep + edit_layout::kBottomMargin;
}

TwipsRect report_text_rect(int control_width, int control_height) {
  return {100, 30, control_width - 390, control_height - 1410};
}

TwipsRect save_button_rect(int, int control_height) {
  return {240, control_height - 990, 1605, 315};
}

}  // namespace qel
