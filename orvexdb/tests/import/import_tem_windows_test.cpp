// The time windows of TEM files: channel files found by name or by the TEM file's base
// name and kept from file to file, their column check, the /TIMESSTART and /TIMESEND
// lines, and the built-in SIROTEM sets.
#include "tem_reader_test_support.h"

#include "import/tem/tem_windows.h"

namespace orvex::import::testing {
namespace {

class TemWindowsTest : public TemReaderTest {
 protected:
  const TemImportState& s = tem_import_state();
  float centre(int32_t window) const {
    return s.tem_window_centres[static_cast<size_t>(window - 1)];
  }
  float width(int32_t window) const { return s.tem_window_widths[static_cast<size_t>(window - 1)]; }
};

const std::string kBody = "1 10 20\n2 11 21\n";

TEST_F(TemWindowsTest, ChannelFileOfTheSameBaseName) {
  write_file("L100.CHN", "Channel times\nUNITS=ms\nDELAY WIDTH\n0.1 0.05\n0.2 0.1\n");
  ASSERT_EQ(write_and_read_tem("L100.prc", tem_file_text("LINE=100", "ST CH1 CH2", kBody)), 0);
  EXPECT_TRUE(shown_texts().empty());
  EXPECT_EQ(s.tem_reading_count, 2);
  EXPECT_EQ(s.tem_line_count, 5);  // the channel file's lines are not counted
  EXPECT_EQ(s.tem_file_lines.size(), 5u);
  EXPECT_EQ(centre(1), 0.1f);
  EXPECT_EQ(width(1), 0.05f);
  EXPECT_EQ(centre(2), 0.2f);
  EXPECT_EQ(width(2), 0.1f);
  EXPECT_EQ(s.tem_header.units, "ms");  // its second line is a header line
  EXPECT_EQ(s.tem_channel_file, "L100.CHN");
}

TEST_F(TemWindowsTest, ChannelFileWithoutWidths) {
  write_file("w.chn", "Channel times\nX=1\nGate Delay\n0.1 0.05\n0.3 0.2\n");
  ASSERT_EQ(write_and_read_tem("w.prc", tem_file_text("CHANNELFILE=w.chn", "ST CH1 CH2", kBody)),
            0);
  EXPECT_EQ(centre(2), 0.3f);
  EXPECT_EQ(width(1), -1.0f);
  EXPECT_EQ(width(2), -1.0f);
}

TEST_F(TemWindowsTest, ChannelFileProblems) {
  struct ChannelCase {
    const char* what;
    const char* channel_text;  // null: no channel file
    std::vector<std::string> messages;
    int32_t status;
  };
  const ChannelCase cases[] = {
      {"no DELAY column",
       "T\nX=1\nTIME WIDTH\n0.1 0.1\n",
       {"The specified channel file does not have the correct column format : TIME WIDTH",
        "The specified TEM file is not a valid data file"},
       -1},
      {"ends within three lines",
       "T\nX=1\nDELAY\n",
       {"The specified TEM file is not a valid data file"},
       -1},
      {"missing",
       nullptr,
       {"The specified channel file gone.chn does not exist, proceeding without delay times",
        "The specified channel file gone.chn does not exist, proceeding without delay times"},
       0},
  };
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_tem_import_state();
    clear_shown();
    std::filesystem::remove(path("gone.chn"));
    if (c.channel_text) write_file("gone.chn", c.channel_text);
    EXPECT_EQ(
        write_and_read_tem("p.prc", tem_file_text("CHANNELFILE=gone.chn", "ST CH1 CH2", kBody)),
        c.status);
    EXPECT_EQ(shown_texts(), c.messages);
  }
  // Without the channel file the body's window lines apply.
  EXPECT_EQ(s.tem_reading_count, 2);
  EXPECT_EQ(s.tem_channel_file, "");
}

TEST_F(TemWindowsTest, ChannelFileFoundBesideTheTemFile) {
  std::filesystem::create_directories(path("sub"));
  write_file("sub/times.chn", "T\nX=1\nDELAY\n0.5\n");
  // Named with a folder that does not exist: found in the TEM file's folder by its name.
  ASSERT_EQ(write_and_read_tem("sub/a.prc",
                               tem_file_text("CHANNELFILE=C:\\old\\times.chn", "ST CH1", "1 2\n")),
            0);
  EXPECT_TRUE(shown_texts().empty());
  EXPECT_EQ(centre(1), 0.5f);
  EXPECT_TRUE(s.tem_channel_file.ends_with("sub/times.chn")) << s.tem_channel_file;
}

TEST_F(TemWindowsTest, ChannelFileIsKeptForTheNextFile) {
  write_file("first.chn", "T\nX=1\nDELAY\n1.5\n2.5\n");
  write_file("L200.CHN", "T\nX=1\nDELAY\n7\n8\n");
  ASSERT_EQ(
      write_and_read_tem("L100.prc", tem_file_text("CHANNELFILE=first.chn", "ST CH1 CH2", kBody)),
      0);
  // Its own base name has a channel file, but the one in use stays.
  ASSERT_EQ(write_and_read_tem("L200.prc", tem_file_text("LINE=200", "ST CH1 CH2", kBody)), 0);
  EXPECT_EQ(s.tem_channel_file, "first.chn");
  EXPECT_EQ(centre(1), 1.5f);
  EXPECT_EQ(centre(2), 2.5f);
  EXPECT_EQ(s.tem_header.line, "200");
  EXPECT_TRUE(shown_texts().empty());
}

TEST_F(TemWindowsTest, HeaderValuesAndRolesWithoutAColumnCarryOver) {
  ASSERT_EQ(write_and_read_tem(
                "a.prc", tem_file_text("GAIN=4 EAST=100", "ST EAST RADALT CH1", "1 500 30 5\n")),
            0);
  ASSERT_EQ(write_and_read_tem("b.prc", tem_file_text("LINE=2", "ST CH1", "1 5\n")), 0);
  EXPECT_EQ(s.tem_header.gain, 4.0f);
  EXPECT_EQ(s.tem_header.easting, kTemNullValue);  // cleared by every file
  EXPECT_EQ(s.tem_readings[0].easting, 500);
  EXPECT_EQ(s.tem_readings[0].altitude, 30);
}

TEST_F(TemWindowsTest, TimeWindowLines) {
  const std::string body = "/TIMESSTART=0.1 0.2\n1 10 20\n/TIMESEND=0.2 0.4\n2 11 21\n";
  ASSERT_EQ(write_and_read_tem("t.prc", tem_file_text("LINE=1", "ST CH1 CH2", body)), 0);
  EXPECT_FLOAT_EQ(centre(1), 0.15f);
  EXPECT_FLOAT_EQ(centre(2), 0.3f);
  EXPECT_FLOAT_EQ(width(1), 0.1f);
  EXPECT_FLOAT_EQ(width(2), 0.2f);
  EXPECT_EQ(s.tem_reading_count, 2);

  // With a channel file in use the lines are passed over.
  write_file("u.CHN", "T\nX=1\nDELAY WIDTH\n5 1\n6 2\n");
  ASSERT_EQ(write_and_read_tem("u.prc", tem_file_text("LINE=1", "ST CH1 CH2", body)), 0);
  EXPECT_EQ(centre(1), 5.0f);
  EXPECT_EQ(width(2), 2.0f);
}

TEST_F(TemWindowsTest, TooManyWindowsEndTheRead) {
  std::string times = "/TIMESSTART=";
  for (int i = 0; i < 513; ++i) times += "1 ";
  EXPECT_EQ(write_and_read_tem("m.prc", tem_file_text("LINE=1", "ST CH1", times + "\n1 2\n")), -1);
  ASSERT_EQ(shown_texts().size(), 1u);
  EXPECT_TRUE(shown_texts()[0].starts_with("An error occured while reading the EM data"));
}

TEST_F(TemWindowsTest, SirotemSets) {
  struct SirotemCase {
    const char* frequency;
    int32_t window;
    float centre, width;
  };
  const SirotemCase cases[] = {
      {"EARLY", 6, 0.325f, 0.1f},           {"EARLY", 11, 0.875f, 0.2f},
      {"early", 53, 383.775f, 51.2f},       {"COMPOSITE", 5, 0.275f, 0.1f},
      {"COMPOSITE", 13, 1.625f, 0.4f},      {"COMPOSITE", 52, 1535.825f, 204.8f},
      {"COMPOSITE", 53, 1843.025f, 409.6f}, {"LATE", 6, 2.687f, 0.8f},
      {"LATE", 49, 1739.087f, 204.8f},      {"LATE", 50, 1943.887f, 204.8f},
  };
  for (const SirotemCase& c : cases) {
    SCOPED_TRACE(std::string(c.frequency) + " window " + std::to_string(c.window));
    reset_tem_import_state();
    ASSERT_EQ(
        write_and_read_tem("s.prc", tem_file_text(std::string("INST=sirotem3 F=") + c.frequency,
                                                  "ST CH1", "1 2\n")),
        0);
    EXPECT_NEAR(centre(c.window), c.centre, 1e-3);
    EXPECT_NEAR(width(c.window), c.width, 1e-3);
  }
  // The third set has 50 windows: window 51 is left as it was.
  EXPECT_EQ(centre(51), 0.0f);
}

TEST_F(TemWindowsTest, SirotemOnlyWithoutAChannelFile) {
  write_file("gone.prc", tem_file_text("INST=SIROTEM CHANNELFILE=none.chn", "ST CH1", "1 2\n"));
  ASSERT_EQ(read_tem("gone.prc"), 0);
  EXPECT_EQ(centre(1), 0.0f);  // a named channel file that is missing gives no built-in set
  write_file("s.CHN", "T\nX=1\nDELAY\n9\n");
  ASSERT_EQ(write_and_read_tem("s.prc", tem_file_text("INST=SIROTEM", "ST CH1", "1 2\n")), 0);
  EXPECT_EQ(centre(1), 9.0f);
}

}  // namespace
}  // namespace orvex::import::testing
