// The colour sections a pseudosection panel offers: the three lists (time domain,
// frequency domain, CSEM), which stored cell value each section shows with which colour
// index, how its colour range is found, and the colour of one value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::display {

// A panel's colour section, its colour index (the cell_values slot it shows and the
// colour rule) and its colour range.
struct ColourSetting {
  int32_t section = -1;
  int32_t colour_index = 0;
  float range_min = 0;
  float range_max = 0;
};

std::vector<std::string> time_domain_sections();
std::vector<std::string> frequency_domain_sections();
// The list as the panel starts, before its first clear.
std::vector<std::string> initial_sections();
// "DC Mag" .. "TxI", then the apparent resistivity of every window when the centres
// (entry 0 unused) hold exactly `window_count` windows.
std::vector<std::string> csem_sections(int32_t window_count, const std::vector<float>& centres);

enum class SectionList { TimeDomain, FrequencyDomain, Csem };
SectionList section_list_for(int32_t data_type, int32_t survey_type);
// The list of the display selection now in force.
std::vector<std::string> current_section_list(SectionList list);

// Makes `section` the current one and sets its colour index and range from the
// preferences, the grid's data ranges or the section's fixed range; also sets the shared
// CSEM selectors display_window_index and display_csem_slot. Returns true when a
// negative section was taken as section 0 (the list must then show entry 0).
bool set_display_index_and_range(int32_t section, ColourSetting& setting);

// The colour of value `cval` for colour index `colour_index` over the range, red in the
// low byte; `cval` becomes its position 0..1 in the range. A value that has no colour
// (resistivity of 0 or less, anything at or below -9990, a Z score of -9999) gives white
// and `cval` stays. Returns false (pcol untouched) when the colour could not be had.
bool get_display_value(int32_t colour_index, float range_min, float range_max, float& cval,
                       int32_t& pcol);

// The colour of a position 0..1 on the library's standard ramp.
int32_t position_colour(float position);

// The preference pair (of colour_range_limits) that the section reads for its range, or
// -1 when its range is fixed or follows the data alone. `csem` for CSEM data.
int32_t section_range_pair(int32_t section, bool csem);

}  // namespace orvex::display
