// The byte of each reading's flag in a TEM file, found through the reader's own lines,
// continuations and tokens, over files of every line-end and separator kind.
#include "tem_reader_test_support.h"

#include "import/tem/tem_flag_positions.h"

namespace orvex::import::testing {
namespace {

class TemFlagPositionsTest : public TemReaderTest {
 protected:
  std::vector<int32_t> reading_lines() const {
    std::vector<int32_t> lines;
    for (const TemReading& r : tem_import_state().tem_readings) lines.push_back(r.line_number);
    return lines;
  }
};

TEST_F(TemFlagPositionsTest, FindsTheLastCharacterOfEachFlagsToken) {
  // Each flags token is unique in its file: the expected byte is the last of the marker.
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> markers;  // "" where no byte is expected
  } cases[] = {
      {"LF lines", "10 1.5 A0 2.5\n20 1.0 B1 2.0\n", {"A0", "B1"}},
      {"CR LF lines", "10 1.5 A0 2.5\r\n20 1.0 B1 2.0\r\n", {"A0", "B1"}},
      {"lone CR lines", "10 1.5 A0 2.5\r20 1.0 B1 2.0\r", {"A0", "B1"}},
      {"tabs, commas and semicolons", "10,\t1.5;A0 ,2.5\n 20\t1.0\tB1\t2.0\n", {"A0", "B1"}},
      {"a quoted flag", "10 1.5 \"Q 1\" 2.5\n", {"Q 1"}},
      {"a continued line", "10 1.5 &\n   C0 2.5\n20 &\n1.0 &\nD1 2.0\n", {"C0", "D1"}},
      {"comments, blanks and line markers between",
       "/ note 1\n\n10 1.5 E1 2\nLINE: 5\n"
       "   \n\\x\n20 1 F0 3\n",
       {"E1", "F0"}},
      {"a control character before the flag",
       "10 1\x01"
       "5 G0 2\n",
       {"G0"}},
      {"an empty flags token", "10 1.5 ,,2.5\n20 1.0 M1 2.0\n", {"", "M1"}},
      {"a line too short for the flags", "10 1.5\n20 1.0 J1 2.0\n", {"", "J1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_tem_import_state();
    const std::string text = tem_file_text("LINE=100", "STATION CH1 FLAGS CH2", c.body);
    ASSERT_EQ(write_and_read_tem("f.prc", text), 0);
    ASSERT_EQ(tem_import_state().tem_reading_count, static_cast<int32_t>(c.markers.size()));
    const int32_t flags = tem_role_column(TemRole::flags);
    ASSERT_EQ(flags, 3);
    const auto found = locate_tem_flag_bytes(text, reading_lines(), flags);
    ASSERT_EQ(found.size(), c.markers.size());
    for (std::size_t r = 0; r < c.markers.size(); ++r) {
      if (c.markers[r].empty()) {
        EXPECT_FALSE(found[r].has_value()) << "reading " << r + 1;
        continue;
      }
      const std::size_t at = text.find(c.markers[r]);
      ASSERT_NE(at, std::string::npos);
      ASSERT_TRUE(found[r].has_value()) << "reading " << r + 1;
      EXPECT_EQ(*found[r], at + c.markers[r].size() - 1) << "reading " << r + 1;
      // The reader's own flags text ends in the same character.
      EXPECT_EQ(tem_import_state().tem_readings[r].flags.back(), text[*found[r]]);
    }
  }
}

TEST_F(TemFlagPositionsTest, AChannelFileDoesNotShiftTheLines) {
  write_file("h.CHN", "Channels\r\nUNITS:ms\r\nDELAY WIDTH\r\n0.1 0.02\r\n0.2 0.04\r\n");
  const std::string text =
      tem_file_text("LINE=100", "STATION CH1 FLAGS CH2", "10 1.5 A0 2.5\n20 1.0 B1 2.0\n");
  ASSERT_EQ(write_and_read_tem("h.prc", text), 0);
  ASSERT_EQ(tem_import_state().tem_window_centres[1], 0.2f);  // the channel file was read
  const auto found = locate_tem_flag_bytes(text, reading_lines(), 3);
  ASSERT_TRUE(found[0] && found[1]);
  EXPECT_EQ(*found[0], text.find("A0") + 1);
  EXPECT_EQ(*found[1], text.find("B1") + 1);
}

TEST_F(TemFlagPositionsTest, NoFlagsColumnOrUnknownLinesGiveNoByte) {
  const std::string text = tem_file_text("LINE=100", "STATION CH1 FLAGS", "10 1.5 A0\n");
  ASSERT_EQ(write_and_read_tem("g.prc", text), 0);
  EXPECT_FALSE(locate_tem_flag_bytes(text, reading_lines(), 0)[0].has_value());
  EXPECT_FALSE(locate_tem_flag_bytes(text, {99}, 3)[0].has_value());
  EXPECT_FALSE(locate_tem_flag_bytes("", reading_lines(), 3)[0].has_value());
}

}  // namespace
}  // namespace orvex::import::testing
