// The field table of the "Edit Data" dialog: the caller describes up to 16 fields
// (entry 0 is field 1) and a title, shows the dialog, and reads the entered values back
// from the same table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvex::commands {

inline constexpr int32_t kEditFieldLimit = 16;

struct EditFieldTable {
  std::string edit_dialog_title;
  // 1 to 16; a larger count stands for 16 (the arrays hold no more).
  int32_t edit_field_count = 0;
  // 0 number, 1 text, 2 list, 3 check box, 4 colour.
  std::array<int32_t, kEditFieldLimit> edit_field_type{};
  // On return the entered value; for a list the chosen item's number.
  std::array<float, kEditFieldLimit> edit_field_value{};
  // For a list the items joined by "&", the one starting with "*" chosen first; on
  // return the entered or chosen text.
  std::array<std::string, kEditFieldLimit> edit_field_text;
  std::array<std::string, kEditFieldLimit> edit_field_label;
  std::array<std::string, kEditFieldLimit> edit_field_info;
  // -99999 is no bound.
  std::array<float, kEditFieldLimit> edit_field_min{};
  std::array<float, kEditFieldLimit> edit_field_max{};
  std::array<int16_t, kEditFieldLimit> edit_field_allow_blank{};

  // The number of entries in use: the count held to 0 to 16.
  int32_t used_count() const {
    return edit_field_count < 0                 ? 0
           : edit_field_count > kEditFieldLimit ? kEditFieldLimit
                                                : edit_field_count;
  }
};

EditFieldTable& edit_field_table();
void reset_edit_field_table();

// Shows the "Edit Data" dialog over the table (the caller has set dialog_cancelled and
// dialog_mode). Without an installed dialog nothing can be entered: it counts as
// cancelled, so a caller that preset 0 never reads unentered values as confirmed.
void show_edit_data_dialog();

}  // namespace orvex::commands
