#include "qelfile/file_view_model.h"

#include "qelfile/ebcdic_tables.h"
#include "qelfile/ibm_float_bytes.h"

#include "base/number_format.h"
#include "base/text.h"
#include "paths/path_names.h"
#include "qelmath_calls/qelmath_calls.h"
#include "text/code_page.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace qel {

namespace {

std::string right_aligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string integer_text(int64_t value) { return (value < 0 ? "" : " ") + std::to_string(value); }

const uint8_t* as_bytes(std::string_view bytes) {
  return reinterpret_cast<const uint8_t*>(bytes.data());
}

// The value of the gathered bytes (lowest first) through the library's BUF2VAL; false
// when the library is not bound, so the caller shows "NA" rather than a guess.
template <typename T>
bool buffer_value(std::string_view bytes, T& value) {
  const auto buf2val = kestrine::qelmath::qelmath_calls().BUF2VAL;
  if (!buf2val || bytes.size() != sizeof(T)) return false;
  const int32_t offset = 0;
  const auto count = static_cast<int32_t>(sizeof(T));
  buf2val(&offset, bytes.data(), &count, &value);
  return true;
}

int unsigned_pair(std::string_view g) {
  return static_cast<unsigned char>(g[1]) * 256 + static_cast<unsigned char>(g[0]);
}

int signed_pair(std::string_view g) {
  const int value = unsigned_pair(g);
  return value > 32767 ? value - 65536 : value;
}

bool is_control_code(unsigned char c) {
  // Below the blank, DEL, and the codes Windows-1252 leaves undefined.
  return c < 32 || c == 127 || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Bytes as characters for the character column and the "Text" box.
std::string shown_characters(std::string_view bytes) {
  std::string single;
  for (const char c : bytes)
    single.push_back(is_control_code(static_cast<unsigned char>(c)) ? '.' : c);
  return kestrine::text::utf8_from_cp1252(single);
}

}  // namespace

std::string general_number_text(double value, int significant_digits) {
  if (value == 0) value = 0;  // no "-0"
  const std::string text =
      kestrine::base::ascii_upper(kestrine::base::general_text(value, significant_digits));
  return (std::signbit(value) ? "" : " ") + text;
}

bool FileViewModel::load(const std::string& path) {
  file_name_.clear();
  text_ = {};
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  file_name_ = path;
  text_ = read_text_page(path);

  format_ = DisplayFormat::Hex;
  page_top_ = 1;
  selected_row_ = selected_col_ = 1;
  file_bytes_.clear();
  const auto size = std::filesystem::file_size(path, ec);
  file_length_ = ec ? 0 : static_cast<int64_t>(size);
  if (file_length_ < kWholeFileLimit) {
    std::ifstream in(path, std::ios::binary);
    file_bytes_.resize(static_cast<std::size_t>(file_length_));
    in.read(reinterpret_cast<char*>(file_bytes_.data()), file_length_);
    // A short read keeps what arrived; the rest of the view counts only that.
    file_bytes_.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    file_length_ = static_cast<int64_t>(file_bytes_.size());
  }
  fill_page();
  return true;
}

std::string FileViewModel::shown_name() const {
  return file_name_.empty() ? std::string() : kestrine::paths::file_name_of_path(file_name_);
}

bool FileViewModel::set_format(DisplayFormat format) {
  if (format == format_) return false;
  format_ = format;
  return true;
}

int FileViewModel::bytes_per_item() const {
  switch (format_) {
    case DisplayFormat::Integer:
    case DisplayFormat::Uint:
      return 2;
    case DisplayFormat::Long:
    case DisplayFormat::Single:
      return 4;
    case DisplayFormat::Double:
      return 8;
    default:
      return 1;
  }
}

void FileViewModel::fill_page() {
  // Cells past the end are cleared, so nothing of an earlier page is ever decoded.
  page_.fill(0);
  if (page_top_ > file_length_) return;
  const auto count =
      static_cast<std::size_t>(std::min<int64_t>(kPageBytes, file_length_ - page_top_ + 1));
  if (!paged()) {
    std::copy_n(file_bytes_.begin() + (page_top_ - 1), count, page_.begin());
    return;
  }
  std::ifstream in(file_name_, std::ios::binary);
  in.seekg(page_top_ - 1);
  in.read(reinterpret_cast<char*>(page_.data()), static_cast<std::streamsize>(count));
}

std::string FileViewModel::get_binary_bytes(int row, int col, int n, int& ierr) const {
  ierr = -1;
  if (row < 1 || row > kRows || col < 1 || col > kCols || n < 1 ||
      (row - 1) * kCols + col + n - 1 > kPageBytes)
    return {};
  const auto first = static_cast<std::size_t>((row - 1) * kCols + col - 1);
  std::string bytes(reinterpret_cast<const char*>(page_.data()) + first,
                    static_cast<std::size_t>(n));
  if (!options_.little_endian) std::reverse(bytes.begin(), bytes.end());
  ierr = 0;
  return bytes;
}

std::string FileViewModel::item_text(std::string_view g) const {
  const auto number = [](std::string text) { return " " + right_aligned(std::move(text), 15); };
  switch (format_) {
    case DisplayFormat::Integer:
      return " " + right_aligned(integer_text(signed_pair(g)), 7);
    case DisplayFormat::Uint:
      return " " + right_aligned(integer_text(unsigned_pair(g)), 7);
    case DisplayFormat::Long: {
      int32_t value = 0;
      if (!buffer_value(g, value)) return number("NA");
      if (options_.ibm370) value = filebytes::reverse_long_bytes(value);
      return number(integer_text(value));
    }
    case DisplayFormat::Single: {
      float value = 0;
      if (options_.ibm370)
        value = filebytes::ibm_single_to_ieee(as_bytes(g));
      else if (!buffer_value(g, value))
        return number("NA");
      return number(general_number_text(value, 7));
    }
    case DisplayFormat::Double: {
      double value = 0;
      if (options_.ibm370)
        value = filebytes::ibm_double_to_ieee(as_bytes(g));
      else if (options_.vulcan)
        value = filebytes::vulcan_double_from_bytes(as_bytes(g));
      else if (!buffer_value(g, value))
        return std::string(17, ' ') + right_aligned("NA", 15);
      return std::string(17, ' ') + right_aligned(general_number_text(value, 15), 15);
    }
    default: {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(g[0]));
      return right_aligned(hex, 3);
    }
  }
}

std::vector<RowItem> FileViewModel::row_items(int row, bool* passes_end) const {
  std::vector<RowItem> items;
  if (passes_end) *passes_end = false;
  if (!has_file() || row < 1 || row > kRows) return items;
  const int n = bytes_per_item();
  for (int c = 1; c <= kCols; c += n) {
    const int64_t last_position = row_start(row) + c - 1 + n - 1;
    if (last_position > file_length_) {
      if (passes_end) *passes_end = true;
      break;
    }
    int ierr = 0;
    std::string bytes = get_binary_bytes(row, c, n, ierr);
    if (options_.ebcdic) bytes = filebytes::translate(bytes, filebytes::ebcdic_to_ascii_table());
    items.push_back({item_text(bytes), n});
  }
  return items;
}

std::string FileViewModel::row_text(int row) const {
  std::string line;
  for (const auto& item : row_items(row)) line += item.text;
  return line;
}

int FileViewModel::shown_rows() const {
  if (!has_file()) return 0;
  for (int row = 1; row <= kRows; ++row) {
    bool passes = false;
    row_items(row, &passes);
    if (passes) return row;
  }
  return kRows;
}

std::string FileViewModel::character_row(int row) const {
  if (!has_file() || row < 1 || row > kRows) return {};
  const int64_t start = row_start(row);
  const auto count = std::clamp<int64_t>(file_length_ - start + 1, 0, kCols);
  std::string bytes(reinterpret_cast<const char*>(page_.data()) + (row - 1) * kCols,
                    static_cast<std::size_t>(count));
  if (options_.ebcdic) bytes = filebytes::translate(bytes, filebytes::ebcdic_to_ascii_table());
  return shown_characters(bytes);
}

std::string FileViewModel::location_text(int row) const {
  return right_aligned(" " + std::to_string(row_start(row)), 9);
}

std::string FileViewModel::offset_text(int row) const {
  char hex[24];
  std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(row_start(row) - 1));
  return right_aligned(hex, 7);
}

NumberPanel FileViewModel::number_panel(int row, int col) const {
  NumberPanel panel;
  if (!has_file()) return panel;
  const int64_t position = row_start(row) + col - 1;
  // Bytes the page cannot give, or that lie past the end of the file, are "NA".
  const auto gather = [&](int n, std::string& bytes) {
    int ierr = 0;
    bytes = get_binary_bytes(row, col, n, ierr);
    return ierr == 0 && position + n - 1 <= file_length_;
  };
  std::string g;
  panel.unsigned_integer = gather(2, g) ? right_aligned(integer_text(unsigned_pair(g)), 7) : "NA";
  panel.integer = gather(2, g) ? right_aligned(integer_text(signed_pair(g)), 7) : "NA";
  int32_t long_value = 0;
  panel.long_integer = gather(4, g) && buffer_value(g, long_value)
                           ? right_aligned(integer_text(long_value), 14)
                           : "NA";
  float single = 0;
  panel.single = gather(4, g) && buffer_value(g, single)
                     ? right_aligned(general_number_text(single, 7), 14)
                     : "NA";
  double dbl = 0;
  panel.dbl =
      gather(8, g) && buffer_value(g, dbl) ? right_aligned(general_number_text(dbl, 15), 14) : "NA";
  panel.bits24 =
      gather(3, g)
          ? right_aligned(integer_text(static_cast<unsigned char>(g[2]) * 65536 + unsigned_pair(g)),
                          7)
          : "NA";
  int ierr = 0;
  get_binary_bytes(row, col, kCols, ierr);
  if (ierr == 0 && position <= file_length_) {
    const auto within = static_cast<int>(std::min<int64_t>(kCols, file_length_ - position + 1));
    panel.text = right_aligned(shown_characters(get_binary_bytes(row, col, within, ierr)), 16);
  } else if (ierr == 0) {
    panel.text = "NA";
  }
  return panel;
}

bool FileViewModel::select_cell(int row, int col) {
  if (!has_file() || row < 1 || row > kRows || col < 1 || col > kCols) return false;
  selected_row_ = row;
  selected_col_ = col;
  return true;
}

std::string FileViewModel::position_text() const {
  return " " + std::to_string(row_start(selected_row_) + selected_col_ - 1);
}

double FileViewModel::selected_fraction() const {
  if (file_length_ <= 0) return 0;
  const int64_t position = row_start(selected_row_) + selected_col_ - 1;
  return std::clamp(static_cast<double>(position - 1) / static_cast<double>(file_length_), 0.0,
                    1.0);
}

MoveResult FileViewModel::move_to(int64_t top) {
  if (!has_file() || top < 1 || top > file_length_) return MoveResult::Ignored;
  page_top_ = top;
  fill_page();
  return MoveResult::Moved;
}

MoveResult FileViewModel::scroll(int64_t step) { return move_to(page_top_ + step); }

MoveResult FileViewModel::to_start() { return move_to(1); }

// The last page starts so that it ends on the file's last byte.
MoveResult FileViewModel::to_end() { return move_to(std::max<int64_t>(1, file_length_ - 399)); }

MoveResult FileViewModel::set_position(std::string_view text) {
  if (!has_file()) return MoveResult::Ignored;
  if (file_length_ < kPageBytes) return move_to(1);
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  double value = 0;
  bool is_number = false;
  if (first != std::string_view::npos) {
    const auto body = text.substr(first, last - first + 1);
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    is_number = ec == std::errc() && end == body.data() + body.size() && std::isfinite(value);
  }
  if (!is_number) return move_to(1);
  if (value >= static_cast<double>(file_length_)) return to_end();
  if (value >= 1) return move_to(std::llround(value));
  return MoveResult::Ignored;
}

MoveResult FileViewModel::bar_click(double fraction) {
  if (!has_file()) return MoveResult::Ignored;
  int64_t top = std::llround(static_cast<double>(file_length_) * fraction + 1);
  top = std::clamp<int64_t>(top, 1, std::max<int64_t>(1, file_length_ - 399));
  return reopen(top);
}

MoveResult FileViewModel::reopen(int64_t requested_top) {
  if (!has_file()) return MoveResult::Ignored;
  if (requested_top > file_length_) return MoveResult::Beep;
  page_top_ = std::max<int64_t>(1, requested_top);
  fill_page();
  return MoveResult::Moved;
}

std::vector<std::string> FileViewModel::save_lines() const {
  std::vector<std::string> lines;
  const int rows = shown_rows();
  for (int row = 1; row <= rows; ++row) lines.push_back(row_text(row));
  return lines;
}

}  // namespace qel
