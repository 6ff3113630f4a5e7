#include "mainwin/preferences/stored_layout.h"

#include "base/numbers.h"
#include "base/text.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/print_numbers.h"
#include "util/parsing/text_tokens.h"

#include <cmath>

namespace orvex::mainwin {

namespace {

constexpr std::string_view kNoValue = "<no value>";
constexpr int32_t kColourIndexes = 17;

bool absent(std::string_view text) { return text.empty() || text == kNoValue; }

int32_t rounded(double v) { return kestrine::base::round_half_even_to_int32(v); }

// The part up to the next ";" (the rest when there is none), taken off the text.
std::string take_part(std::string_view& text) {
  const auto at = text.find(';');
  std::string part(text.substr(0, at));
  text = at == std::string_view::npos ? std::string_view{} : text.substr(at + 1);
  return part;
}

// The invariant text-to-number rule: the leading number, 0 when there is none.
double part_value(std::string_view part) { return util::leading_number(part); }

}  // namespace

StoredLayout parse_form_size(std::string_view text) {
  StoredLayout layout;
  if (absent(text)) return layout;
  std::string line(text);
  std::array<double, 7> values{};
  for (size_t i = 0; i < values.size(); ++i) {
    // The panel ratios are read only while the text lasts.
    if (i >= 5 && kestrine::base::trim_blanks(line).empty()) break;
    if (auto v = util::read_plain_number(util::next_token(line))) values[i] = *v;
  }
  layout.width = values[0] != 0 && values[0] < 12000 ? 12000 : values[0];
  layout.height = values[1] != 0 && values[1] < 10000 ? 10000 : values[1];
  layout.splitter_ratios = {values[2], values[3], values[4]};
  layout.panel_ratio_top = values[5];
  layout.panel_ratio_left = values[6];
  layout.valid = layout.width > 8000 && layout.height > 6000;
  for (double r : layout.splitter_ratios)
    if (!(r > 0.05 && r < 0.95)) layout.valid = false;
  return layout;
}

std::string form_size_text(double width, double height, const std::array<float, 3>& ratios,
                           float panel_ratio_top, float panel_ratio_left) {
  std::string text = util::plain_number_text(static_cast<float>(width)) + ";" +
                     util::plain_number_text(static_cast<float>(height));
  for (float r : ratios) text += ";" + util::plain_number_text(r);
  return text + ";" + util::plain_number_text(panel_ratio_top) + ";" +
         util::plain_number_text(panel_ratio_left);
}

bool panel_ratio_applies(double ratio) { return ratio > 0.1 && ratio < 0.9; }

void restore_panel_colour_sections(std::string_view text, int32_t& count,
                                   std::array<int32_t, 33>& sections) {
  count = 0;
  if (!absent(text)) {
    std::string line(text);
    if (auto n = util::read_plain_number(util::next_token(line))) count = rounded(*n);
    // Only as many panels as the window has: a larger count would reach past them.
    if (count < 1 || count > kPanelsOnWindow) count = 0;
    for (int32_t i = 0; i < count; ++i) {
      auto v = util::read_plain_number(util::next_token(line));
      const int32_t index = v ? rounded(*v) : -1;
      if (!v || index < 0 || index >= kColourIndexes) {
        count = 0;
        break;
      }
      sections[static_cast<size_t>(i)] = index;
    }
  }
  if (count == 0) {
    count = 2;
    sections[0] = 0;
    sections[1] = 1;
  }
}

std::string panel_colour_sections_text(int32_t count, const std::array<int32_t, 33>& sections) {
  std::string text = std::to_string(count);
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(sections.size()); ++i)
    text += "," + std::to_string(sections[static_cast<size_t>(i)]);
  return text;
}

void restore_colour_display_modes(std::string_view text, std::array<int32_t, 33>& modes) {
  if (absent(text)) {
    modes.fill(0);
    return;
  }
  for (size_t i = 0; i < text.size() && i < modes.size(); ++i) modes[i] = text[i] == '1' ? 1 : 0;
}

std::string colour_display_modes_text(const std::array<int32_t, 33>& modes) {
  // Every section: the lists have more sections than colour indexes, and a section past
  // the indexes must keep its grid or dots choice across runs as well.
  std::string text;
  for (int32_t mode : modes) text += mode == 1 ? "1" : "0";
  return text;
}

ProjectionTexts projection_texts(const util::CoordinateSystemRecord& r) {
  using util::plain_number_text;
  const auto whole = [](int32_t v) { return plain_number_text(static_cast<double>(v)); };
  ProjectionTexts t;
  t.name = std::string(kestrine::base::trim_blanks(r.name));
  t.parameters1 = whole(r.ellipsoid) + ";" + whole(r.projection) + ";" + whole(r.hemisphere) + ";" +
                  plain_number_text(r.central_meridian.value) + ";" +
                  plain_number_text(r.central_latitude.value) + ";" +
                  plain_number_text(r.standard_parallel_1.value) + ";" +
                  plain_number_text(r.standard_parallel_2.value);
  t.parameters2 = plain_number_text(r.false_easting.value) + ";" +
                  plain_number_text(r.false_northing.value) + ";" +
                  plain_number_text(r.scale_factor.value) + ";" + plain_number_text(r.zone_width) +
                  ";" + whole(r.zone_number);
  return t;
}

void restore_projection(const ProjectionTexts& texts, util::CoordinateSystemRecord& r) {
  r.name = texts.name;
  std::string_view p1 = texts.parameters1;
  r.ellipsoid = rounded(part_value(take_part(p1)));
  r.projection = rounded(part_value(take_part(p1)));
  r.hemisphere = rounded(part_value(take_part(p1)));
  r.central_meridian.value = part_value(take_part(p1));
  r.central_latitude.value = part_value(take_part(p1));
  r.standard_parallel_1.value = part_value(take_part(p1));
  r.standard_parallel_2.value = part_value(take_part(p1));
  std::string_view p2 = texts.parameters2;
  r.false_easting.value = part_value(take_part(p2));
  r.false_northing.value = part_value(take_part(p2));
  r.scale_factor.value = part_value(take_part(p2));
  r.zone_width = part_value(take_part(p2));
  r.zone_number = rounded(part_value(p2));
}

}  // namespace orvex::mainwin
