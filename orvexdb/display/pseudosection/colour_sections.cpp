#include "display/pseudosection/colour_sections.h"

#include "db/readings/survey_types.h"
#include "debuglog/ignore_failure.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "processing/site_map/site_map_colours.h"
#include "util/numbers/number_format.h"
#include "util/runtime/program_preferences.h"
#include "util/math/small_math.h"
#include "view/view_state.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace orvex::display {

namespace {

constexpr int32_t kWhite = 16777215;

const std::vector<std::string>& time_domain_texts() {
  static const std::vector<std::string> texts = {"Resistivity",
                                                 "Mx",
                                                 "Vp",
                                                 "TxI",
                                                 "Contact Resistance",
                                                 "SP",
                                                 "Reciprocal % diff",
                                                 "Num reciprocals",
                                                 "Num C < P",
                                                 "Num C > P",
                                                 "SD",
                                                 "Vp Polarity",
                                                 "Res Model",
                                                 "Mx Model",
                                                 "Res Z score",
                                                 "Mx Error / Z",
                                                 "Num Repeats",
                                                 "Num Use Flagged",
                                                 "Num Res Flagged",
                                                 "Num IP Flagged",
                                                 "Num edited",
                                                 "File Number",
                                                 "Res Target Misfit",
                                                 "Mx Target Misfit"};
  return texts;
}

bool pair_valid(int32_t k) {
  const auto& p = util::program_preferences().colour_ranges.at(static_cast<size_t>(k));
  return p.first < p.second;
}

// Pair k of the preferences when valid (and, with `positive`, its lower limit above 0),
// else the default.
void pair_or(int32_t k, float lo, float hi, ColourSetting& c, bool positive = false) {
  const auto& p = util::program_preferences().colour_ranges.at(static_cast<size_t>(k));
  if (pair_valid(k) && (!positive || p.first > 0)) {
    c.range_min = static_cast<float>(p.first);
    c.range_max = static_cast<float>(p.second);
  } else {
    c.range_min = lo;
    c.range_max = hi;
  }
}

// The user's resistivity range: used only when it starts above 0.
bool resistivity_pair_set() {
  return pair_valid(1) && util::program_preferences().colour_ranges[1].first > 0;
}

void data_range(const view::ValueRange& r, ColourSetting& c) {
  c.range_min = r.min;
  c.range_max = r.max;
}

// Z scores are coloured by size: 0 to the larger absolute limit.
void absolute_range(ColourSetting& c) {
  c.range_max = std::max(std::fabs(c.range_min), std::fabs(c.range_max));
  c.range_min = 0;
}

// The count sections: colour index and the position of its maximum.
bool count_section(int32_t s, ColourSetting& c) {
  static constexpr int32_t sections[] = {7, 8, 9, 16, 17, 18, 19, 20};
  static constexpr int32_t indexes[] = {13, 14, 16, 21, 22, 23, 24, 19};
  for (size_t i = 0; i < std::size(sections); ++i) {
    if (sections[i] != s) continue;
    c.colour_index = indexes[i];
    c.range_min = 1;
    const int32_t at = view::count_maximum_position(indexes[i]);
    c.range_max =
        static_cast<float>(view::view_state().cell_count_maxima.at(static_cast<size_t>(at)));
    return true;
  }
  if (s == 21) {
    c.colour_index = 20;
    c.range_min = 1;
    c.range_max = static_cast<float>(node_display_state().file_list_count);
    return true;
  }
  return false;
}

float fraction_between(float v, float lo, float hi) { return (v - lo) / (hi - lo); }

// Position on a logarithmic scale; a range that does not start above 0 has none, and
// the value is then placed linearly.
float log_fraction(float v, float lo, float hi) {
  const float span = util::log10_abs(static_cast<double>(hi) / lo);
  if (lo <= 0 || v <= 0 || span == 0) return fraction_between(v, lo, hi);
  return util::log10_abs(static_cast<double>(v) / lo) / span;
}

}  // namespace

std::vector<std::string> time_domain_sections() { return time_domain_texts(); }

std::vector<std::string> frequency_domain_sections() {
  auto texts = time_domain_texts();
  texts[1] = "DC Phz";
  texts[13] = "Phz Model";
  texts[15] = "Phz Error / Z";
  texts[23] = "Phz Target Misfit";
  return texts;
}

std::vector<std::string> initial_sections() {
  auto texts = time_domain_texts();
  texts[8] = "Num C<P";
  texts[9] = "Num C>P";
  texts[15] = "Mx Z score";
  texts[22] = "Res Target Misfir";
  return texts;
}

std::vector<std::string> csem_sections(int32_t window_count, const std::vector<float>& centres) {
  std::vector<std::string> texts = {"DC Mag", "DC Phz", "DC Real", "DC Imag", "TxI"};
  if (window_count < 1 || static_cast<int64_t>(centres.size()) - 1 != window_count) return texts;
  texts.push_back("Decoupled AppRho");
  for (int32_t k = 1; k < window_count; ++k)
    texts.push_back("AppRho " + util::format_pattern(centres[static_cast<size_t>(k + 1)], "0.0") +
                    "Hz");
  return texts;
}

SectionList section_list_for(int32_t data_type, int32_t survey_type) {
  if (data_type == db::DataType::FrequencyDomain)
    return survey_type == db::SurveyType::Csem ? SectionList::Csem : SectionList::FrequencyDomain;
  return SectionList::TimeDomain;
}

std::vector<std::string> current_section_list(SectionList list) {
  switch (list) {
    case SectionList::Csem: {
      const view::ViewState& s = view::view_state();
      return csem_sections(s.current_window_count, s.current_window_centres);
    }
    case SectionList::FrequencyDomain:
      return frequency_domain_sections();
    default:
      return time_domain_sections();
  }
}

bool set_display_index_and_range(int32_t s, ColourSetting& c) {
  DisplayState& st = display_state();
  view::ViewState& v = view::view_state();
  bool took_first = false;
  st.display_window_index = -1;
  st.display_csem_slot = -1;
  c.section = s;
  const bool csem = v.loaded_survey_type == db::SurveyType::Csem;
  kestrine::debuglog::ignore_failure("the range ends quietly; what was set stays set", [&] {
    if (csem && s != 4) {
      if (s >= 5) {
        const int32_t window = s - 4;
        c.colour_index = 1;
        st.display_window_index = window;
        const auto& p1 = util::program_preferences().colour_ranges[1];
        if (p1.first > 0 && p1.first < p1.second) {
          c.range_min = static_cast<float>(p1.first);
          c.range_max = static_cast<float>(p1.second);
        } else {
          // Windows past the table have no data range: the range stays as it was.
          if (window >= static_cast<int32_t>(v.window_value_ranges.size())) return;
          const view::ValueRange& r = v.window_value_ranges[static_cast<size_t>(window)];
          if (r.min < r.max)
            data_range(r, c);
          else
            c.range_min = 0.1f, c.range_max = 10;
        }
      } else if (s >= 0) {
        const int32_t slot = s + 1;
        st.display_csem_slot = slot;
        c.colour_index = slot == 1 ? 9 : slot == 2 ? 5 : 10;
        const view::ValueRange& r = v.csem_value_ranges[static_cast<size_t>(slot)];
        if (r.min < r.max)
          data_range(r, c);
        else if (slot == 1)
          c.range_min = 0, c.range_max = 5;
        else if (slot == 2)
          c.range_min = -1000, c.range_max = 1000;
        else
          c.range_min = -1, c.range_max = 1;
      }
    } else if (s <= 0 || s == 12) {
      if (s == 12) {
        c.colour_index = 2;
      } else {
        if (st.display_updating) {
          c.section = 0;
          took_first = true;
        }
        c.colour_index = 1;
      }
      pair_or(1, 1, 100, c, true);
      // Without a range of the user's, the scale spans the resistivities on display: a
      // fixed 1 to 100 put every cell of a line above 100 ohm-m at the top colour.
      const view::ValueRange& shown = v.value_ranges[static_cast<size_t>(c.colour_index)];
      if (!resistivity_pair_set() && shown.min > 0 && shown.min < shown.max) data_range(shown, c);
    } else if (s == 14) {
      c.colour_index = 4;
      pair_or(4, -5, 5, c);
      absolute_range(c);
    } else if (s == 22) {
      c.colour_index = 3;
      pair_or(3, 0, 5, c);
    } else if (s == 23) {
      c.colour_index = 7;
      pair_or(7, 0, 5, c);
    } else if (s == 10) {
      c.colour_index = 0;
      pair_or(0, 0, 5, c);
    } else if (s == 11) {
      c.colour_index = 9;
      c.range_min = -0.0001f;
      c.range_max = 0.0001f;
    } else if (s == 1 || s == 13) {
      c.colour_index = s == 1 ? 5 : 6;
      pair_or(5, 0, 5, c);
    } else if (s == 15) {
      c.colour_index = 8;
      pair_or(8, -5, 5, c);
      absolute_range(c);
    } else if (s == 2) {
      c.colour_index = 9;
      pair_or(9, 0, 1000, c);
    } else if (s == 3 || (s == 4 && csem)) {
      c.colour_index = 11;
      data_range(v.value_ranges[11], c);
    } else if (s == 4) {
      c.colour_index = 12;
      if (pair_valid(12))
        pair_or(12, 0, 0, c);
      else
        data_range(v.value_ranges[12], c);
    } else if (s == 5) {
      c.colour_index = 10;
      pair_or(10, 0, 1000, c);
    } else if (s == 6) {
      c.colour_index = 18;
      c.range_min = 0;
      c.range_max = 5;
    } else {
      count_section(s, c);  // any other section keeps its index and range
    }
    if (c.range_min == c.range_max) {
      float e = 0.05f * std::fabs(c.range_min);
      if (e == 0) e = 1;
      c.range_min -= e;
      c.range_max += e;
    }
  });
  return took_first;
}

int32_t position_colour(float position) { return processing::ramp_colour(position); }

bool get_display_value(int32_t c, float lo, float hi, float& cval, int32_t& pcol) {
  const util::ProgramPreferences& prefs = util::program_preferences();
  float v = cval;
  float f = 0;
  const bool flat = hi == lo;
  if (c == 4 || c == 8) {
    if (v > -9999) v = std::fabs(v);
  }
  // Where v lies in the range, from 0 to 1, on the log scale when the preference asks.
  const auto scaled = [&](float x) -> float {
    if (x <= lo || flat) return 0;
    if (x >= hi) return 1;
    return prefs.DisplayLogRes == 1 ? log_fraction(x, lo, hi) : fraction_between(x, lo, hi);
  };
  if ((c == 1 || c == 2) && v > 0) {
    f = scaled(v);
    if (prefs.DisplayResAsConductivitiy == 1) f = 1 - f;
  } else if (c == 9 && v > -9990) {
    if (prefs.DisplayAbsoluteVP == 1) v = std::fabs(v);
    f = scaled(v);
  } else if (c != 1 && c != 2 && c != 9 && v > -9990) {
    if (v < lo || flat)
      f = 0;
    else if (v > hi)
      f = 1;
    else
      f = fraction_between(v, lo, hi);
  } else {
    pcol = kWhite;
    return true;
  }
  try {
    pcol = position_colour(f);
  } catch (const std::exception&) {
    return false;
  }
  cval = f;
  return true;
}

int32_t section_range_pair(int32_t s, bool csem) {
  if (csem) return s >= 5 ? 1 : -1;  // the windows read the resistivity pair
  switch (s) {
    case 0:
    case 12:
      return 1;
    case 1:
    case 13:
      return 5;
    case 2:
      return 9;
    case 4:
      return 12;
    case 5:
      return 10;
    case 10:
      return 0;
    case 14:
      return 4;
    case 15:
      return 8;
    case 22:
      return 3;
    case 23:
      return 7;
    default:
      return -1;
  }
}

}  // namespace orvex::display
