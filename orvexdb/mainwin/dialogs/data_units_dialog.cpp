#include "mainwin/dialogs/data_units_dialog.h"

#include "commands/edit_field_table.h"
#include "util/util_state.h"

namespace orvex::mainwin {

namespace {

constexpr int32_t kChoiceList = 2;
constexpr float kNoBound = -99999;

void choice_field(commands::EditFieldTable& t, int32_t i, const char* label, const char* items) {
  t.edit_field_type[i] = kChoiceList;
  t.edit_field_value[i] = 0;
  t.edit_field_text[i] = items;
  t.edit_field_label[i] = label;
  t.edit_field_info[i].clear();
  t.edit_field_min[i] = t.edit_field_max[i] = kNoBound;
  t.edit_field_allow_blank[i] = 0;
}

}  // namespace

bool ask_data_units(int32_t& current_units, int32_t& vp_units) {
  commands::EditFieldTable& t = commands::edit_field_table();
  t.edit_dialog_title = "Specify the data units for VP and Tx current";
  t.edit_field_count = 2;
  choice_field(t, 0, "TxI Data units", "*Current in mAmp&Current in Amp&");
  choice_field(t, 1, "Vp Data units", "Voltage in V&*Voltage in mV&Voltage in uV&");
  util::UtilState& u = util::util_state();
  u.dialog_mode = 0;
  u.dialog_cancelled = 0;
  commands::show_edit_data_dialog();
  if (u.dialog_cancelled == -1) return false;
  current_units = static_cast<int32_t>(t.edit_field_value[0]);
  vp_units = static_cast<int32_t>(t.edit_field_value[1]);
  return true;
}

}  // namespace orvex::mainwin
