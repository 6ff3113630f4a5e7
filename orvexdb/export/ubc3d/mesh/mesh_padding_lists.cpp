#include "export/ubc3d/mesh/mesh_padding_lists.h"

#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_tokens.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orvex::output {

namespace {

constexpr std::array<std::string_view, 6> kStartLists{
    "1", "2 1", "10 2 1", "25 10 2 1", "50 25 10 2 1", "100 50 25 10 2 1"};
constexpr std::array<std::string_view, 6> kEndLists{
    "1", "1 2", "1 2 10", "1 2 10 25", "1 2 10 25 50", "1 2 10 25 50 100"};
// Below the vertical core a short list is made of the first pieces, each with its
// blank, so it ends with a blank.
constexpr std::array<std::string_view, 8> kDepthPieces{"1 ",  "1 ",  "2.5 ", "5 ",
                                                       "10 ", "20 ", "40 ",  "80 "};
constexpr std::string_view kDepthList = "1 1 2.5 5 10 20 40 80 160";

MeshPadding from_table(const auto& table, int32_t count) {
  const auto n = std::clamp<int32_t>(count, 1, static_cast<int32_t>(table.size()));
  return {n, std::string(table[static_cast<std::size_t>(n - 1)])};
}

// The multiplier a padding cell doubles to, as the list writes it.
std::string doubled(float& value) {
  value *= 2;
  return util::format_pattern(value, "0");
}

}  // namespace

MeshPadding default_start_padding() { return start_padding_for_count(3); }
MeshPadding default_end_padding() { return end_padding_for_count(3); }
MeshPadding default_depth_padding() { return {9, std::string(kDepthList)}; }

MeshPadding start_padding_for_count(int32_t count) { return from_table(kStartLists, count); }
MeshPadding end_padding_for_count(int32_t count) { return from_table(kEndLists, count); }

MeshPadding depth_padding_for_count(int32_t count) {
  if (count >= 9) return default_depth_padding();
  MeshPadding padding{count, {}};
  for (int32_t i = 0; i < count; ++i) padding.list += kDepthPieces[static_cast<std::size_t>(i)];
  return padding;
}

MeshPadding resized_start_padding(const MeshPadding& present, int32_t count) {
  MeshPadding padding{count, present.list};
  if (count < present.count) {
    for (int32_t i = count; i < present.count; ++i) (void)util::next_token(padding.list);
    return padding;
  }
  std::string first_list = present.list;
  auto value = static_cast<float>(util::leading_number(util::next_token(first_list)));
  for (int32_t i = present.count + 1; i <= count; ++i)
    padding.list = doubled(value) + " " + padding.list;
  return padding;
}

MeshPadding resized_end_padding(const MeshPadding& present, int32_t count) {
  // The cells in use, joined by single blanks; entries beyond the count are not cells,
  // so a grown list doubles on from the outermost cell in use.
  MeshPadding padding{count, {}};
  std::string rest = present.list;
  std::string outermost;
  for (int32_t i = 1; i <= std::min(count, present.count); ++i) {
    outermost = util::next_token(rest);
    padding.list += (i > 1 ? " " : "") + outermost;
  }
  auto value = static_cast<float>(util::leading_number(outermost));
  for (int32_t i = present.count + 1; i <= count; ++i) padding.list += " " + doubled(value);
  return padding;
}

}  // namespace orvex::output
