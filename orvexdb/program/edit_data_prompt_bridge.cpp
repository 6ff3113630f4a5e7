#include "program/edit_data_prompt_bridge.h"

#include "commands/edit_field_table.h"
#include "util/util_state.h"

#include <stdexcept>

namespace orvex {

bool edit_data_prompt(const std::string& title, std::vector<eminv::EditPromptEntry>& entries) {
  if (entries.size() > static_cast<std::size_t>(commands::kEditFieldLimit))
    throw std::invalid_argument("The Edit Data dialog holds at most 16 entries");
  commands::EditFieldTable& t = commands::edit_field_table();
  t.edit_dialog_title = title;
  t.edit_field_count = static_cast<int32_t>(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const eminv::EditPromptEntry& e = entries[k];
    t.edit_field_type[k] = e.type;
    t.edit_field_value[k] = e.value;
    t.edit_field_text[k] = e.text;
    t.edit_field_label[k] = e.label;
    t.edit_field_info[k] = e.info;
    t.edit_field_min[k] = e.min;
    t.edit_field_max[k] = e.max;
    t.edit_field_allow_blank[k] = e.allow_blank ? 1 : 0;
  }
  util::UtilState& u = util::util_state();
  u.dialog_mode = 0;
  u.dialog_cancelled = 0;
  commands::show_edit_data_dialog();
  if (u.dialog_cancelled != 0) return false;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    entries[k].value = t.edit_field_value[k];
    entries[k].text = t.edit_field_text[k];
  }
  return true;
}

}  // namespace orvex
