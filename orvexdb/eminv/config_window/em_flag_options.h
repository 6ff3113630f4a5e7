// The data-flag buttons of the EM inversion configuration window: save the displayed
// station's use flags (index 0) or the "Current" column (index 3) into its stored
// inversion, apply flag rules to a range of stations of the displayed line and build
// the batch inversion list (index 1), or store the flags as the first receiver's global
// flags (index 2). Each press is one transaction: it stores all of its rows or none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvex::eminv {

inline constexpr int32_t kSaveStationFlags = 0;
inline constexpr int32_t kSaveRangeFlags = 1;
inline constexpr int32_t kSaveGlobalFlags = 2;
inline constexpr int32_t kCopyCurrentFlags = 3;

// The answers of the "Flag Set Options" prompt.
struct FlagSetOptions {
  float start_station = 0;
  float end_station = 0;
  float min_data_threshold = 0;
  float max_data_threshold = 0;
  // 0 apply all flags, 1 only use off flags, 2 only use on flags.
  int32_t flag_use = 0;
  float max_misfit = 0;
  int32_t turn_off_largest_error = 0;
  int32_t reject_misfit_increase = 0;
  float time_offset = 0;
  float amplitude_scale = 1;
  int32_t build_inversion_list = 0;
};

// One entry of an "Edit Data" prompt: 0 number, 2 list, 3 check box. On return `value`
// holds the entry (a list's chosen item number).
struct EditPromptEntry {
  std::string label;
  std::string info;
  int32_t type = 0;
  float value = 0;
  std::string text;
  float min = -99999, max = -99999;
  bool allow_blank = false;
};

// The "Edit Data" prompt, which the program installs; false when cancelled. A press that
// finds none installed fails as not installed.
struct EmFlagServices {
  std::function<bool(const std::string& title, std::vector<EditPromptEntry>& entries)>
      edit_data_prompt;
};
EmFlagServices& em_flag_services();
void reset_em_flag_services();

// The eleven entries of "Flag Set Options" with their defaults for a line whose plot
// points run from first_station to last_station, and the answers read back from them.
std::vector<EditPromptEntry> flag_set_prompt_entries(double first_station, double last_station);
FlagSetOptions read_flag_set_options(const std::vector<EditPromptEntry>& entries);

// What the window hands over: its two flag columns (channel i at [i - 1]), the chosen
// initial model (-1 none) and the redraw of its decay grid after the global flags change.
struct FlagSource {
  const std::vector<int32_t>& station_use_flags;
  const std::vector<int32_t>& current_flags;
  int32_t chosen_model_id = -1;
  std::function<void()> redisplay_decay;
};

// Applies one flag rule to the first pair's channels 1..n of a station table (8 values a
// channel): the use flags are value 3, the observed value 5, the misfit 7, the fit marker
// 8. Every channel's new flag is written back into `table`.
void apply_flag_rules(std::vector<float>& table, int32_t n, const std::vector<int32_t>& use_flags,
                      const FlagSetOptions& options);

// The press of button `index` (0 to 3). Reports its failures itself.
void save_em_flags(int32_t index, const FlagSource& source);

}  // namespace orvex::eminv
