// The stored forms of the main window's layout sections (application
// "Vantorel\Orvexbase"): FormSize, PanelColorVariableDisplaySection,
// ColorVariableDisplayMode and Projection. The start-up reads them and the exit writes
// them back in the same form.
#pragma once

#include "settings/application_keys.h"
#include "util/coordinate_system.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::mainwin {

inline constexpr std::string_view kLayoutApplication = kestrine::settings::program_application;
// The pseudosection panels on the main window.
inline constexpr int32_t kPanelsOnWindow = 2;

// FormSize "Parameters": window width and height (twips), the three splitter ratios,
// then the first panel's top and left ratios.
struct StoredLayout {
  double width = 0;
  double height = 0;
  std::array<double, 3> splitter_ratios{};
  double panel_ratio_top = 0;
  double panel_ratio_left = 0;
  // The window size and splitter ratios may be applied.
  bool valid = false;
};
// An absent or empty text gives an invalid layout with both panel ratios 0.
StoredLayout parse_form_size(std::string_view text);
std::string form_size_text(double width, double height, const std::array<float, 3>& ratios,
                           float panel_ratio_top, float panel_ratio_left);
// A panel ratio is applied only strictly between 0.1 and 0.9.
bool panel_ratio_applies(double ratio);

// PanelColorVariableDisplaySection "Parameters": the count, then one colour index per
// panel. A count outside 1 to the panels on the window, a missing or non-numeric index
// or one outside 0 to 16 falls back to two panels showing 0 and 1.
void restore_panel_colour_sections(std::string_view text, int32_t& count,
                                   std::array<int32_t, 33>& sections);
std::string panel_colour_sections_text(int32_t count, const std::array<int32_t, 33>& sections);

// ColorVariableDisplayMode "Flags": character i sets slot i ("1" grid, else dots);
// slots past the text keep their values; an absent or empty text clears every slot. The
// text written holds all 33 slots.
void restore_colour_display_modes(std::string_view text, std::array<int32_t, 33>& modes);
std::string colour_display_modes_text(const std::array<int32_t, 33>& modes);

// Projection "Name", "Parameters1" and "Parameters2".
struct ProjectionTexts {
  std::string name;
  std::string parameters1;
  std::string parameters2;
};
ProjectionTexts projection_texts(const util::CoordinateSystemRecord& record);
// Missing parts read as 0; the record is checked where it is used.
void restore_projection(const ProjectionTexts& texts, util::CoordinateSystemRecord& record);

}  // namespace orvex::mainwin
