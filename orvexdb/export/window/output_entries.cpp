#include "export/window/output_entries.h"

#include "base/text.h"
#include "prompt/prompt.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"
#include "util/numbers/entry_number.h"

namespace orvex::output {

bool entry_empty(std::string_view text) { return kestrine::base::trim_blanks(text).empty(); }

std::optional<double> entry_value(std::string_view text) { return util::entry_number(text); }

int16_t checked_flag(int32_t check_value) { return check_value == 1 ? -1 : 0; }

bool refuse(std::string_view message) {
  kestrine::prompt::message_box(message);
  return false;
}

void save_ubc2d_setting(std::string_view name, std::string_view value) {
  int32_t status = 0;
  kestrine::settings::SaveSetting(kestrine::settings::settings_choice().settings_use_vba,
                                  "Vantorel", "DAVO2Z", name, value, status);
}

}  // namespace orvex::output
