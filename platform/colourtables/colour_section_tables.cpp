// Palette files ("[INFORMATION]" with a "[palette]" section of 255 packed colours) and
// colour-scale files ("[AGSCOLORSCALE]" with a "BaseColors" list).
#include "base/numbers.h"
#include "colourtables/colour_table_readers.h"
#include "prompt/prompt.h"
#include "text/section_text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrine::colourtables {

namespace {

using kestrine::qelmath::RgbFraction;
using kestrine::text::at_end_of_text;
using kestrine::text::find_marker_line;
using kestrine::text::read_trimmed_line;
using kestrine::text::scan_definitions;
using kestrine::text::split_list;
using kestrine::text::text_after_equals;

// Entries of a palette section and colours of a smooth colour scale.
constexpr int32_t section_colours = 255;

bool fail(ColourTable& table, const char* message = nullptr) {
  if (message) kestrine::prompt::message_box(message);
  table.count = 0;
  return false;
}

float byte_fraction(double value) { return static_cast<float>(value / 255.0); }

}  // namespace

bool read_palette_table(std::istream& in, ColourTable& table) {
  if (!find_marker_line(in, "[palette]")) return fail(table);
  for (int32_t i = 0; i < section_colours; ++i) {
    // A file that ends inside the section is not a palette, not one with black entries.
    if (at_end_of_text(in)) return fail(table, not_a_colour_table);
    read_trimmed_line(in);
    if (at_end_of_text(in)) return fail(table, not_a_colour_table);
    const double packed = kestrine::base::leading_number(text_after_equals(read_trimmed_line(in)));
    read_trimmed_line(in);
    const double rounded = kestrine::base::round_half_even(packed);
    if (!(std::fabs(rounded) < 2147483648.0)) return fail(table, not_a_colour_table);
    const auto c = static_cast<uint32_t>(static_cast<int32_t>(rounded));
    table.set(i, byte_fraction(c & 255), byte_fraction((c >> 8) & 255),
              byte_fraction((c >> 16) & 255));
  }
  table.count = section_colours;
  return true;
}

bool read_colour_scale_table(std::istream& in, ColourTable& table) {
  bool smooth = true;
  const auto base =
      scan_definitions(in, "BaseColors", [&](const std::string& key, const std::string& value) {
        if (key == "PaletteType")
          smooth = value.size() >= 6 && value.compare(value.size() - 6, 6, "Smooth") == 0;
      });
  if (!base || base->empty()) return fail(table);
  const std::vector<std::string> items = split_list(*base, ':');
  if (items.size() < 2) return fail(table);
  ColourTable colours;
  for (const std::string& item : items) {
    if (colours.count == colour_table_rows) break;
    const std::vector<std::string> parts = split_list(item, ',');
    auto part = [&](size_t k) {
      if (k >= parts.size()) return 0.0;
      // The last part takes the rest of the item.
      std::string text = parts[k];
      for (size_t r = k + 1; k == 2 && r < parts.size(); ++r) text += "," + parts[r];
      return kestrine::base::leading_number(text);
    };
    const double red = part(0), green = part(1), blue = part(2);
    // A component beyond 0 to 255 is no colour; blended, it would give none either.
    for (const double v : {red, green, blue})
      if (!(v >= 0 && v <= 255))
        return fail(table, ("The colour definitions are not valid on line " +
                            std::to_string(colours.count + 1))
                               .c_str());
    colours.set(colours.count++, byte_fraction(red), byte_fraction(green), byte_fraction(blue));
  }
  if (smooth && colours.count < section_colours) {
    for (int32_t i = 0; i < section_colours; ++i) {
      const float position = static_cast<float>(i) / static_cast<float>(section_colours - 1);
      const RgbFraction c = kestrine::qelmath::scheme_colour(position, 0.0f, 1.0f, 2, colours);
      table.set(i, c.r, c.g, c.b);
    }
    table.count = section_colours;
  } else {
    table = colours;
  }
  return true;
}

}  // namespace kestrine::colourtables
