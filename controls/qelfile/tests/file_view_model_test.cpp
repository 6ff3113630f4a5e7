// The file view's page, rows, number panel, moves and saved lines, without a display.
#include "qelfile/file_view_model.h"

#include "file_view_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qel {
namespace {

std::string trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

using FileViewModelTest = FileViewFixture;

TEST_F(FileViewModelTest, RowsFollowFormatOptionsAndFileEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    DisplayFormat format;
    ViewOptions options;
    std::vector<std::string> row1;  // item texts, trimmed
    int shown_rows;
  };
  ViewOptions big;
  big.little_endian = false;
  ViewOptions ebcdic;
  ebcdic.ebcdic = true;
  ViewOptions ibm;
  ibm.ibm370 = true;
  ViewOptions vulcan;
  vulcan.vulcan = true;
  ViewOptions both = ibm;
  both.vulcan = true;
  const std::vector<Case> cases = {
      {"10 bytes hex",
       counting(10),
       DisplayFormat::Hex,
       {},
       {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09"},
       1},
      {"17 bytes long", std::string(17, '\0'), DisplayFormat::Long, {}, {"0", "0", "0", "0"}, 2},
      {"little endian integer", "\x01\x02", DisplayFormat::Integer, {}, {"513"}, 1},
      {"big endian integer", "\x01\x02", DisplayFormat::Integer, big, {"258"}, 1},
      {"FF FF integer", "\xFF\xFF", DisplayFormat::Integer, {}, {"-1"}, 1},
      {"FF FF uint", "\xFF\xFF", DisplayFormat::Uint, {}, {"65535"}, 1},
      {"hex with EBCDIC", "\xC1", DisplayFormat::Hex, ebcdic, {"41"}, 1},
      {"IBM single", std::string("\x41\x10\x00\x00", 4), DisplayFormat::Single, ibm, {"1"}, 1},
      {"IEEE single", std::string("\x00\x00\x80\x3F", 4), DisplayFormat::Single, {}, {"1"}, 1},
      {"IBM long reversed", std::string("\x00\x00\x00\x07", 4), DisplayFormat::Long, ibm, {"7"}, 1},
      {"big-endian double",
       std::string("\xC0\x5D\xA8\0\0\0\0\0", 8),
       DisplayFormat::Double,
       vulcan,
       {"-118.625"},
       1},
      {"IBM wins over big-endian",
       std::string("\xC2\x76\xA0\0\0\0\0\0", 8),
       DisplayFormat::Double,
       both,
       {"-118.625"},
       1},
      {"little endian double",
       std::string("\0\0\0\0\0\0\xF0\x3F", 8),
       DisplayFormat::Double,
       {},
       {"1"},
       1},
      {"empty file", "", DisplayFormat::Hex, {}, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileViewModel model;
    ASSERT_TRUE(model.load(write("f.bin", c.bytes)));
    model.options() = c.options;
    model.set_format(c.format);
    std::vector<std::string> row1;
    for (const auto& item : model.row_items(1)) row1.push_back(trimmed(item.text));
    EXPECT_EQ(row1, c.row1);
    EXPECT_EQ(model.shown_rows(), c.shown_rows);
    for (int row = 2; row <= FileViewModel::kRows; ++row) EXPECT_TRUE(model.row_items(row).empty());
  }
}

TEST_F(FileViewModelTest, CharacterColumnAndLocations) {
  FileViewModel model;
  ASSERT_TRUE(model.load(write("c.bin", "\xC1\xC2\x01x")));
  EXPECT_EQ(model.character_row(1), "\xC3\x81\xC3\x82.x");  // cp1252 bytes as UTF-8
  model.options().ebcdic = true;
  EXPECT_EQ(model.character_row(1).substr(0, 2), "AB");
  EXPECT_EQ(model.location_text(1), "        1");
  EXPECT_EQ(model.offset_text(2), "     10");
}

TEST_F(FileViewModelTest, NumberPanelUsesByteOrderAndShowsNAPastPageOrFile) {
  std::string bytes = counting(400);
  bytes[0] = '\xFF';
  bytes[1] = '\xFF';
  FileViewModel model;
  ASSERT_TRUE(model.load(write("p.bin", bytes + "tail")));
  NumberPanel p = model.number_panel(1, 1);
  EXPECT_EQ(trimmed(p.integer), "-1");
  EXPECT_EQ(trimmed(p.unsigned_integer), "65535");
  EXPECT_EQ(trimmed(p.bits24), std::to_string(0x02FFFF));
  EXPECT_EQ(trimmed(p.long_integer), std::to_string(0x0302FFFF));
  model.options().little_endian = false;
  EXPECT_EQ(trimmed(model.number_panel(1, 2).unsigned_integer), std::to_string(0xFF02));

  // The last cell of the page: two bytes would run past the page.
  p = model.number_panel(25, 16);
  EXPECT_EQ(p.integer, "NA");
  EXPECT_EQ(p.dbl, "NA");
  EXPECT_EQ(p.text, "");

  // A 10-byte file: the page cells after the file hold no stale bytes and are "NA".
  ASSERT_TRUE(model.load(write("q.bin", counting(10))));
  model.options().little_endian = true;
  p = model.number_panel(1, 9);
  EXPECT_EQ(trimmed(p.unsigned_integer), std::to_string(0x0908));
  EXPECT_EQ(p.long_integer, "NA");
  p = model.number_panel(1, 10);
  EXPECT_EQ(p.integer, "NA");
  EXPECT_EQ(p.single, "NA");
  EXPECT_EQ(p.text.size(), 16u);  // the one byte within the file, right-aligned
  EXPECT_EQ(model.number_panel(2, 1).text, "NA");
}

TEST_F(FileViewModelTest, PageMoves) {
  struct Case {
    const char* what;
    std::size_t length;
    std::function<MoveResult(FileViewModel&)> move;
    MoveResult result;
    int64_t top;
  };
  const std::vector<Case> cases = {
      {"32K", 10000, [](FileViewModel& m) { return m.scroll(3200); }, MoveResult::Moved, 3201},
      {"page", 10000, [](FileViewModel& m) { return m.scroll(400); }, MoveResult::Moved, 401},
      {"up from the start", 10000, [](FileViewModel& m) { return m.scroll(-1); },
       MoveResult::Ignored, 1},
      {"beyond the end", 1000, [](FileViewModel& m) { return m.scroll(3200); }, MoveResult::Ignored,
       1},
      {"end shows the last byte", 1000, [](FileViewModel& m) { return m.to_end(); },
       MoveResult::Moved, 601},
      {"end of 400 bytes", 400, [](FileViewModel& m) { return m.to_end(); }, MoveResult::Moved, 1},
      {"end below 400", 300, [](FileViewModel& m) { return m.to_end(); }, MoveResult::Moved, 1},
      {"set below 400", 300, [](FileViewModel& m) { return m.set_position("250"); },
       MoveResult::Moved, 1},
      {"set text", 1000, [](FileViewModel& m) { return m.set_position("abc"); }, MoveResult::Moved,
       1},
      {"set zero", 1000, [](FileViewModel& m) { return m.set_position("0"); }, MoveResult::Ignored,
       1},
      {"set number", 1000, [](FileViewModel& m) { return m.set_position(" 250"); },
       MoveResult::Moved, 250},
      {"set length", 1000, [](FileViewModel& m) { return m.set_position("1000"); },
       MoveResult::Moved, 601},
      {"bar at half", 10000, [](FileViewModel& m) { return m.bar_click(0.5); }, MoveResult::Moved,
       5001},
      {"bar at 97%", 10000, [](FileViewModel& m) { return m.bar_click(0.97); }, MoveResult::Moved,
       9601},
      {"bar on empty file", 0, [](FileViewModel& m) { return m.bar_click(0.5); }, MoveResult::Beep,
       1},
      {"end on empty file", 0, [](FileViewModel& m) { return m.to_end(); }, MoveResult::Ignored, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileViewModel model;
    ASSERT_TRUE(model.load(write("m.bin", counting(c.length))));
    EXPECT_EQ(c.move(model), c.result);
    EXPECT_EQ(model.page_top(), c.top);
  }
}

TEST_F(FileViewModelTest, MovesWithoutAFileDoNothing) {
  FileViewModel model;
  EXPECT_FALSE(model.load(write("x", "") + ".missing"));
  EXPECT_EQ(model.shown_name(), "");
  EXPECT_EQ(model.scroll(16), MoveResult::Ignored);
  EXPECT_EQ(model.set_position("abc"), MoveResult::Ignored);
  EXPECT_EQ(model.bar_click(0.1), MoveResult::Ignored);
  EXPECT_FALSE(model.select_cell(1, 1));
  EXPECT_EQ(model.shown_rows(), 0);
}

TEST_F(FileViewModelTest, ShownPageFollowsTheMove) {
  FileViewModel model;
  ASSERT_TRUE(model.load(write("s.bin", counting(1000))));
  model.to_end();
  EXPECT_EQ(model.location_text(1), "      601");
  EXPECT_EQ(trimmed(model.row_items(1)[0].text), "58");  // byte 601 holds 600 & 0xFF
  EXPECT_EQ(model.shown_rows(), 25);
  EXPECT_EQ(model.save_lines().back().size(), 48u);  // the last byte is shown
  ASSERT_TRUE(model.select_cell(2, 3));
  EXPECT_EQ(model.position_text(), " 619");
}

TEST_F(FileViewModelTest, SavedLines) {
  struct Case {
    DisplayFormat format;
    std::size_t line_length;
  };
  const std::vector<Case> cases = {{DisplayFormat::Hex, 48},    {DisplayFormat::Integer, 64},
                                   {DisplayFormat::Uint, 64},   {DisplayFormat::Long, 64},
                                   {DisplayFormat::Single, 64}, {DisplayFormat::Double, 64}};
  FileViewModel model;
  ASSERT_TRUE(model.load(write("z.bin", std::string(800, '\0'))));
  for (const auto& c : cases) {
    model.set_format(c.format);
    const auto lines = model.save_lines();
    ASSERT_EQ(lines.size(), 25u);
    for (const auto& line : lines) EXPECT_EQ(line.size(), c.line_length);
  }
  // 20 bytes: row 1 full, row 2 passes the end after four items and is the last.
  ASSERT_TRUE(model.load(write("t.bin", counting(20))));
  EXPECT_EQ(model.save_lines(),
            (std::vector<std::string>{" 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F",
                                      " 10 11 12 13"}));
}

TEST_F(FileViewModelTest, LargeFilesArePagedWithTheSameOutput) {
  const std::string bytes = counting(FileViewModel::kWholeFileLimit);
  FileViewModel paged;
  FileViewModel whole;
  ASSERT_TRUE(paged.load(write("big.bin", bytes)));
  ASSERT_TRUE(whole.load(write("less.bin", bytes.substr(0, bytes.size() - 1))));
  EXPECT_TRUE(paged.paged());
  EXPECT_FALSE(whole.paged());
  for (auto* model : {&paged, &whole}) model->set_format(DisplayFormat::Long);
  for (const int64_t top : {int64_t{1}, int64_t{5'000'001}, int64_t{9'999'000}}) {
    SCOPED_TRACE(top);
    ASSERT_EQ(paged.reopen(top), MoveResult::Moved);
    ASSERT_EQ(whole.reopen(top), MoveResult::Moved);
    EXPECT_EQ(paged.save_lines(), whole.save_lines());
    EXPECT_EQ(paged.location_text(1), whole.location_text(1));
  }
  EXPECT_EQ(paged.reopen(FileViewModel::kWholeFileLimit + 1), MoveResult::Beep);
}

TEST_F(FileViewModelTest, TextPage) {
  std::string lf, crlf;
  for (int i = 1; i <= 200; ++i) {
    lf += "  line " + std::to_string(i) + "\t \n";
    crlf += " line " + std::to_string(i) + " \r\n";
  }
  FileViewModel model;
  ASSERT_TRUE(model.load(write("lf.txt", lf)));
  EXPECT_TRUE(model.text_page().byte_reader);
  ASSERT_EQ(model.text_page().lines.size(), 128u);
  EXPECT_EQ(model.text_page().lines[0], "line 1");
  ASSERT_TRUE(model.load(write("crlf.txt", crlf + "\xE9t\xE9")));
  EXPECT_FALSE(model.text_page().byte_reader);
  EXPECT_EQ(model.text_page().lines[127], "line 128");
  ASSERT_TRUE(model.load(write("short.txt", "a\r\nb\xE9\r\nlast")));
  EXPECT_EQ(model.text_page().lines, (std::vector<std::string>{"a", "b\xC3\xA9", "last"}));
  EXPECT_EQ(model.shown_name(), "short.txt");
}

}  // namespace
}  // namespace qel
