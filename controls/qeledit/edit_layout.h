// Where the edit control places its widgets, in twips. Rows of fields stand 708 twips
// apart; the report fills the control above its "Save Report" button.
#pragma once

#include "desktop/desktop.h"
#include "qeledit/edit_field_list.h"

namespace qel {

using kestrine::desktop::TwipsRect;

namespace edit_layout {

inline constexpr int kDesignWidth = 7640;
inline constexpr int kDesignHeight = 6140;
inline constexpr int kRowStep = 708;
// Below the last row in a control sized to its fields.
inline constexpr int kBottomMargin = 1200;

}  // namespace edit_layout

// The label and the value widget of the field in row `row` (from 1).
TwipsRect label_rect(int row);
TwipsRect value_rect(FieldKind kind, int row);
// The height of a control sized to `count` rows.
int fitted_height(int count);
// The report box and its button in a control of this size.
TwipsRect report_text_rect(int control_width, int control_height);
TwipsRect save_button_rect(int control_width, int control_height);

}  // namespace qel
