// What the file view shows and does, without a display: the loaded file, the 400-byte
// page, its rows in the chosen format, the number panel, the page moves and the lines
// "Save Display" writes. Rows and columns are 1-based (1..25, 1..16), as are file
// positions; positions are 64-bit so files beyond 2 GiB page correctly.
#pragma once

#include "qelfile/text_page.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

enum class DisplayFormat { Hex = 2, Integer = 3, Uint = 4, Long = 5, Single = 6, Double = 7 };

struct ViewOptions {
  bool little_endian = true;
  bool ibm370 = false;
  bool vulcan = false;
  bool ebcdic = false;
};

enum class MoveResult { Moved, Ignored, Beep };

// One item of a data row: its text and the number of byte columns it covers.
struct RowItem {
  std::string text;
  int bytes = 1;
};

// The seven boxes of the number panel.
struct NumberPanel {
  std::string integer, unsigned_integer, long_integer, text, single, dbl, bits24;
};

class FileViewModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 16;
  static constexpr int kPageBytes = kRows * kCols;
  // Files this long or longer are re-read page by page instead of held whole.
  static constexpr int64_t kWholeFileLimit = 10'000'000;

  // Loads the file; false (and an empty name and text page) when it does not exist.
  // A new load resets the format to Hex and the page and selection to 1 but keeps the
  // options.
  bool load(const std::string& path);

  bool has_file() const { return !file_name_.empty(); }
  const std::string& file_name() const { return file_name_; }
  // The name without its folder, for the name box; empty without a file.
  std::string shown_name() const;
  const TextPage& text_page() const { return text_; }

  int64_t file_length() const { return file_length_; }
  int64_t page_top() const { return page_top_; }
  bool paged() const { return file_length_ >= kWholeFileLimit; }

  DisplayFormat format() const { return format_; }
  // False when the format was already the current one (nothing to redraw).
  bool set_format(DisplayFormat format);
  int bytes_per_item() const;
  ViewOptions& options() { return options_; }
  const ViewOptions& options() const { return options_; }

  // n bytes of the page from (row, col), running on into the next rows, in display
  // order (reversed without "Little Endian"); empty with ierr -1 outside the page.
  std::string get_binary_bytes(int row, int col, int n, int& ierr) const;

  // The items of one data row; `passes_end` tells whether the row ran past the file end
  // (the last row drawn or saved).
  std::vector<RowItem> row_items(int row, bool* passes_end = nullptr) const;
  // The row's item texts joined, as written by "Save Display".
  std::string row_text(int row) const;
  // The rows drawn: 1 up to the first row that runs past the end of the file.
  int shown_rows() const;
  // The row's bytes within the file as characters (Windows-1252, EBCDIC translated
  // when chosen, control codes as a visible placeholder), in UTF-8.
  std::string character_row(int row) const;
  // Decimal position and hexadecimal offset of the row's first byte, right-aligned in
  // at least 9 and 7 characters.
  std::string location_text(int row) const;
  std::string offset_text(int row) const;

  NumberPanel number_panel(int row, int col) const;

  int selected_row() const { return selected_row_; }
  int selected_col() const { return selected_col_; }
  // False (and nothing changes) without a file or outside the 25 x 16 cells.
  bool select_cell(int row, int col);
  // The selected byte's position with a leading blank, as the position box shows it.
  std::string position_text() const;
  // Where the selected byte lies in the file, 0 (start) to 1, for the bar's marker.
  double selected_fraction() const;

  // Page moves; all are ignored without a file.
  MoveResult scroll(int64_t step);
  MoveResult to_start();
  MoveResult to_end();
  MoveResult set_position(std::string_view text);
  // A click on the position bar at this fraction of its height from the top.
  MoveResult bar_click(double fraction);
  // Fills the page from this top; a top beyond the file beeps and keeps the page.
  MoveResult reopen(int64_t requested_top);

  // The lines "Save Display" writes (without line ends).
  std::vector<std::string> save_lines() const;

 private:
  MoveResult move_to(int64_t top);
  void fill_page();
  int64_t row_start(int row) const { return page_top_ + int64_t{row - 1} * kCols; }
  std::string item_text(std::string_view bytes) const;

  std::string file_name_;
  TextPage text_;
  std::vector<unsigned char> file_bytes_;
  int64_t file_length_ = 0;
  std::array<unsigned char, kPageBytes> page_{};
  int64_t page_top_ = 1;
  DisplayFormat format_ = DisplayFormat::Hex;
  ViewOptions options_;
  int selected_row_ = 1;
  int selected_col_ = 1;
};

// The general decimal form with a leading blank for values that are not negative.
std::string general_number_text(double value, int significant_digits);

}  // namespace qel
