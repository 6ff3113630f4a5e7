#include "export/ubc3d/mesh/mesh_padding_settings.h"

#include "export/ubc3d/mesh/mesh_padding_lists.h"
#include "settings/application_keys.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"
#include "text/text_basics.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"

#include <cstddef>
#include <vector>

namespace orvex::output {

namespace {

constexpr std::string_view kSection = "Orvexdb";
constexpr std::string_view kNoValue = "<no value>";

// The fields of a stored value: cut at each "|" from the left, at most `fields` of
// them; a field is there only when the "|" before the next field is.
std::vector<std::string_view> setting_fields(std::string_view value, std::size_t fields) {
  std::vector<std::string_view> cut;
  while (cut.size() + 1 < fields) {
    const auto bar = value.find('|');
    if (bar == std::string_view::npos) break;
    cut.push_back(value.substr(0, bar));
    value.remove_prefix(bar + 1);
  }
  if (!cut.empty()) cut.push_back(value);
  return cut;
}

int32_t setting_count(std::string_view field) {
  return static_cast<int32_t>(util::round_half_even(util::leading_number(field)));
}

void default_if_empty(int32_t& count, std::string& list, const MeshPadding& fallback) {
  if (!list.empty() && count != 0) return;
  count = fallback.count;
  list = fallback.list;
}

std::string count_text(int32_t count) { return util::format_pattern(count, "0"); }

}  // namespace

void read_padding_setting(std::string_view value, MeshAxisIndex axis_index,
                          MeshAxisDefinition& axis) {
  if (axis_index == kMeshAxisZ) {
    const auto f = setting_fields(value, 2);
    if (f.size() < 2) return;
    axis.end_padding_count = setting_count(f[0]);
    axis.end_padding_list = std::string(f[1]);
    return;
  }
  const auto f = setting_fields(value, 4);
  if (f.size() < 2) return;
  axis.start_padding_count = setting_count(f[0]);
  axis.start_padding_list = kestrine::text::trim(f[1]);
  if (f.size() < 4) {
    // "count|list|count" without its last field: the end count alone is there.
    if (f.size() == 3) axis.end_padding_count = setting_count(f[2]);
    return;
  }
  axis.end_padding_count = setting_count(f[2]);
  axis.end_padding_list = std::string(f[3]);
}

void apply_padding_defaults(MeshAxisIndex axis_index, MeshAxisDefinition& axis) {
  if (axis_index == kMeshAxisZ) {
    default_if_empty(axis.end_padding_count, axis.end_padding_list, default_depth_padding());
    return;
  }
  default_if_empty(axis.start_padding_count, axis.start_padding_list, default_start_padding());
  default_if_empty(axis.end_padding_count, axis.end_padding_list, default_end_padding());
}

std::string padding_setting_text(MeshAxisIndex axis_index, const MeshAxisDefinition& axis) {
  std::string text;
  if (axis_index != kMeshAxisZ)
    text = count_text(axis.start_padding_count) + "|" +
           kestrine::text::trim(axis.start_padding_list) + "|";
  return text + count_text(axis.end_padding_count) + "|" +
         kestrine::text::trim(axis.end_padding_list);
}

void load_padding_settings(std::array<MeshAxisDefinition, 3>& axes) {
  namespace settings = kestrine::settings;
  for (const MeshAxisIndex a : {kMeshAxisX, kMeshAxisY, kMeshAxisZ}) {
    auto& axis = axes[static_cast<std::size_t>(a)];
    const std::string stored = settings::GetSetting(
        settings::settings_choice().settings_use_vba, settings::company_application, kSection,
        kMeshPaddingSettingNames[static_cast<std::size_t>(a)], kNoValue);
    if (stored != kNoValue) read_padding_setting(stored, a, axis);
    apply_padding_defaults(a, axis);
  }
}

void save_padding_settings(const std::array<MeshAxisDefinition, 3>& axes) {
  namespace settings = kestrine::settings;
  for (const MeshAxisIndex a : {kMeshAxisX, kMeshAxisY, kMeshAxisZ}) {
    int32_t status = 0;
    // A padding that cannot be kept costs only the padding of the next opening, which
    // then starts from the defaults.
    (void)settings::SaveSetting(settings::settings_choice().settings_use_vba,
                                settings::company_application, kSection,
                                kMeshPaddingSettingNames[static_cast<std::size_t>(a)],
                                padding_setting_text(a, axes[static_cast<std::size_t>(a)]), status);
  }
}

}  // namespace orvex::output
