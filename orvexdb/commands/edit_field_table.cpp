#include "commands/edit_field_table.h"

#include "commands/shell_services.h"
#include "util/util_state.h"

namespace orvex::commands {

EditFieldTable& edit_field_table() {
  static EditFieldTable table;
  return table;
}

void reset_edit_field_table() { edit_field_table() = EditFieldTable{}; }

void show_edit_data_dialog() {
  if (!open_window_dialog(shell_services().show_edit_data, "The Edit Data dialog"))
    util::util_state().dialog_cancelled = -1;
}

}  // namespace orvex::commands
