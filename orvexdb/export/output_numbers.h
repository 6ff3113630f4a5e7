// Numbers in the fixed-width cells of the export files, always with "." as the decimal
// point, whatever the user's locale.
#pragma once

#include "util/numbers/number_format.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orvex::output {

// Positions and lengths as they are stored: the decimals their files always had, and up
// to four where the stored value holds them, so a line of 0.25 m electrodes keeps its
// 0.75 m and a value that had its digits is written as before.
inline constexpr std::string_view kStoredPosition = util::kStoredPosition;
inline constexpr std::string_view kStoredHeight = "0.00##";

// The value by a numeric pattern ("0", "0.0", "0.000", "0.0000E+00", ...) right-aligned
// with blanks to the cell width; a longer text keeps its first characters.
std::string number_cell(double value, std::string_view pattern, int32_t width);

// The same cell for a file whose cells must never be cut or joined: throws OutputError
// naming the value when its text is longer than the width, or fills the whole width
// where the cell follows the one before it without a separator (the two would read as
// one number).
std::string fitted_number_cell(double value, std::string_view pattern, int32_t width,
                               bool follows_without_separator);

// The text right-aligned in `width` columns, never cut: a text that fills the width or
// is longer is written whole after one blank, so neighbouring fields never run
// together and a whitespace reader reads every value back.
std::string spaced_cell(std::string_view text, int32_t width);
// The value by the pattern in such a cell.
std::string spaced_number_cell(double value, std::string_view pattern, int32_t width);
// The same cells appended to `line`, without a text of their own.
void append_spaced_cell(std::string& line, std::string_view text, int32_t width);
void append_spaced_number_cell(std::string& line, double value, std::string_view pattern,
                               int32_t width);

// step × the nearest whole number to value ÷ step, halves to even. Throws
// std::overflow_error when that number lies outside 32 bits.
double round_to_step(double value, double step);

// The same cell for a value that may be wider than its cell: the decimals are dropped
// one by one (the value rounded again) until the text fits, so a number never loses its
// leading digits. None when even its whole part does not fit.
std::optional<std::string> shortened_number_cell(double value, std::string_view pattern,
                                                 int32_t width);

// The shortened cell, or the whole number when even that does not fit: for fields that a
// separator parts from the next, where a wider field misleads no reader.
std::string separated_number_field(double value, std::string_view pattern, int32_t width);

// The value by the pattern right-aligned in `width` columns; a longer text is written
// whole, for a value that must keep every digit (the line then widens).
std::string whole_number_cell(double value, std::string_view pattern, int32_t width);

// The value by the pattern, as wide as it comes.
std::string number_text(double value, std::string_view pattern);

// Texts of numbers made once each: a line's data share a few hundred stations and
// heights. Values of the same bits share one text, so it is the text `make` gives.
class NumberTexts {
 public:
  // A `make` that throws leaves no text behind for the value.
  template <typename Make>
  const std::string& text(double value, Make&& make) {
    const std::uint64_t key = std::bit_cast<std::uint64_t>(value);
    if (const auto at = texts_.find(key); at != texts_.end()) return at->second;
    return texts_.emplace(key, make(value)).first->second;
  }

 private:
  std::unordered_map<std::uint64_t, std::string> texts_;
};

}  // namespace orvex::output
