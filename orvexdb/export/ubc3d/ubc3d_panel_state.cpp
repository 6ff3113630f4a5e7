#include "export/ubc3d/ubc3d_panel_state.h"

namespace orvex::output {

std::string control_array_name(std::string_view name, int32_t index) {
  return std::string(name) + "(" + std::to_string(index) + ")";
}

std::string UBC3DPanelState::text(std::string_view box) const {
  const auto found = texts.find(box);
  return found == texts.end() ? std::string() : found->second;
}

std::string UBC3DPanelState::text(std::string_view box, int32_t index) const {
  return text(control_array_name(box, index));
}

bool UBC3DPanelState::option_selected(std::string_view group, int32_t index) const {
  const auto found = options.find(group);
  return found != options.end() && found->second == index;
}

int32_t UBC3DPanelState::list_index(std::string_view list) const {
  const auto found = lists.find(list);
  return found == lists.end() ? -1 : found->second;
}

bool UBC3DPanelState::is_checked(std::string_view name) const {
  const auto found = checks.find(name);
  return found != checks.end() && found->second;
}

bool UBC3DPanelState::is_enabled(std::string_view name) const {
  const auto found = enabled.find(name);
  return found == enabled.end() || found->second;
}

bool UBC3DPanelState::is_visible(std::string_view name) const {
  const auto found = visible.find(name);
  return found == visible.end() || found->second;
}

void UBC3DPanelState::set_text(std::string_view box, std::string text) {
  texts[std::string(box)] = std::move(text);
  notify(box);
}

void UBC3DPanelState::set_text(std::string_view box, int32_t index, std::string text) {
  set_text(control_array_name(box, index), std::move(text));
}

void UBC3DPanelState::select_option(std::string_view group, int32_t index) {
  options[std::string(group)] = index;
  notify(group);
}

void UBC3DPanelState::set_list_index(std::string_view list, int32_t index) {
  lists[std::string(list)] = index;
  notify(list);
}

void UBC3DPanelState::set_check(std::string_view name, bool checked) {
  checks[std::string(name)] = checked;
  notify(name);
}

void UBC3DPanelState::set_enabled(std::string_view name, bool on) {
  enabled[std::string(name)] = on;
}

void UBC3DPanelState::set_visible(std::string_view name, bool shown) {
  visible[std::string(name)] = shown;
}

}  // namespace orvex::output
