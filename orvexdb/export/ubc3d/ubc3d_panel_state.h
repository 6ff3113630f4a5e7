// What the UBC 3-D panel of the output window shows, as plain values the panel fills:
// the text of each box, the selected button of each option group and the chosen item of
// each list, all by control name. A control of a control array is named with its index
// in brackets, as "Text_ubc_obs(3)".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace orvex::output {

struct UBC3DPanelState {
  std::map<std::string, std::string, std::less<>> texts;
  // Option group name (without index) to the index of its selected button.
  std::map<std::string, int32_t, std::less<>> options;
  // List name to the index of its chosen item.
  std::map<std::string, int32_t, std::less<>> lists;
  // Check boxes and single option buttons by name: checked or not.
  std::map<std::string, bool, std::less<>> checks;
  // Controls that were enabled or disabled by name; a control not listed is enabled.
  std::map<std::string, bool, std::less<>> enabled;
  // Controls and frames shown or hidden by name; a control not listed is shown.
  std::map<std::string, bool, std::less<>> visible;
  // Captions of frames that change them.
  std::map<std::string, std::string, std::less<>> captions;
  // The window's Change and Click handling: runs after each setter below changed a
  // control, with the control's name, as a form's handler runs when code sets it.
  std::function<void(std::string_view control)> changed;

  // The box's text; empty for a box the panel does not hold.
  std::string text(std::string_view box) const;
  std::string text(std::string_view box, int32_t index) const;
  bool option_selected(std::string_view group, int32_t index) const;
  // -1 when no item is chosen.
  int32_t list_index(std::string_view list) const;
  bool is_checked(std::string_view name) const;
  bool is_enabled(std::string_view name) const;
  bool is_visible(std::string_view name) const;

  void set_text(std::string_view box, std::string text);
  void set_text(std::string_view box, int32_t index, std::string text);
  void select_option(std::string_view group, int32_t index);
  void set_list_index(std::string_view list, int32_t index);
  void set_check(std::string_view name, bool checked);
  void set_enabled(std::string_view name, bool on);
  void set_visible(std::string_view name, bool shown);

 private:
  void notify(std::string_view control) const {
    if (changed) changed(control);
  }
};

// The name of one control of a control array: "name(index)".
std::string control_array_name(std::string_view name, int32_t index);

}  // namespace orvex::output
