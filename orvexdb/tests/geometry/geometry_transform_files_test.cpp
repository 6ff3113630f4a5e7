// Transform files: the parameter block as written and read, the two-point form, and
// the choice of a file through the file dialogs.
#include "../support/scripted_file_dialogs.h"
#include "../support/util_test_support.h"

#include "desktop/desktop.h"
#include "geometry/transforms/transform_files.h"
#include "geometry/transforms/transform_parameters.h"
#include "util/numbers/print_numbers.h"
#include "util/parsing/text_lines.h"

#include <clocale>
#include <functional>
#include <sstream>

namespace orvex::geometry {
namespace {

namespace desktop = kestrine::desktop;
using util::testing::ScriptedDialogs;
using util::testing::UtilTest;

class TransformFilesTest : public UtilTest {
 protected:
  static PointTransform sample() {
    PointTransform t;
    t.rotation = -12.75;
    t.x_scale = 0.9996;
    t.y_scale = 1.25;
    t.origin_x = 1000;
    t.origin_y = -250.5;
    t.new_origin_x = 512345.678;
    t.new_origin_y = 7123456.5;
    t.second_x = 2000;
    t.second_y = 300;
    t.second_new_x = 513000;
    t.second_new_y = 7124000;
    t.elevation_shift = 1e30;
    t.elevation_scale = 0.3048;
    initialise_point_transform(t);
    return t;
  }
  int32_t read(const std::string& name, const std::string& bytes, PointTransform& t) {
    write_file(name, bytes);
    int32_t status = 0;
    read_transform_file(path(name), t, status);
    return status;
  }
};

TEST_F(TransformFilesTest, NumbersInTheGeneralForm) {
  const std::vector<std::pair<double, std::string>> cases = {{0.9996, ".9996"},
                                                             {-0.5, "-.5"},
                                                             {1e30, "1E+30"},
                                                             {12, "12"},
                                                             {1.5e-5, "1.5E-05"},
                                                             {0.0001, ".0001"},
                                                             {123456789012345, "123456789012345"},
                                                             {1e15, "1E+15"},
                                                             {-0.0, "0"},
                                                             {1.0 / 3, ".333333333333333"},
                                                             {-2500.25, "-2500.25"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(util::general_number_text(value), text);
  EXPECT_EQ(util::print_number_field(0.9996), " .9996 ");
  EXPECT_EQ(util::print_number_field(-3), "-3 ");
  // A locale with a decimal comma changes nothing.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
    EXPECT_EQ(util::general_number_text(0.9996), ".9996");
    std::setlocale(LC_ALL, "C");
  }
}

TEST_F(TransformFilesTest, IdentityBlockAsWritten) {
  PointTransform t;
  int32_t status = 5;
  write_transform_file(path("identity.crd"), t, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_file("identity.crd"), " 0  0  1 \r\n 0  1  0  1  1 \r\n 0  1  0  1  1 \r\n");
  std::ostringstream out;
  write_transform_parameters(out, sample());
  EXPECT_EQ(out.str(),
            "-12.75  1E+30  .3048 \r\n"
            " 1000  .9996  512345.678  2000  513000 \r\n"
            "-250.5  1.25  7123456.5  300  7124000 \r\n");
}

TEST_F(TransformFilesTest, WrittenBlockReadsBackInitialised) {
  const PointTransform written = sample();
  int32_t status = -1;
  write_transform_file(path("t.crd"), written, status);
  ASSERT_EQ(status, 0);
  PointTransform back;
  back.second_point_set = -1;
  EXPECT_EQ(read("t.crd", read_file("t.crd"), back), 0);
  PointTransform expected = written;
  expected.second_point_set = -1;  // never read nor written
  EXPECT_EQ(back, expected);

  std::istringstream in(read_file("t.crd") + "[next section]\r\n");
  int32_t lines = 4;
  PointTransform streamed;
  read_transform_parameters(in, lines, streamed);
  EXPECT_EQ(lines, 7);
  EXPECT_EQ(streamed.new_origin_y, 7123456.5);
  EXPECT_EQ(util::read_text_line(in), "[next section]");
}

TEST_F(TransformFilesTest, ShortBlocksKeepTheFieldsTheyDoNotGive) {
  struct Case {
    const char* what;
    std::string bytes;
    std::function<void(PointTransform&)> expect_change;
  };
  const std::vector<Case> cases = {
      {"rotation alone, LF line ends", "30\n5 2 6 7 8\n9 3 10 11 12\n",
       [](PointTransform& t) {
         t.rotation = 30;
         t.origin_x = 5, t.x_scale = 2, t.new_origin_x = 6, t.second_x = 7, t.second_new_x = 8;
         t.origin_y = 9, t.y_scale = 3, t.new_origin_y = 10, t.second_y = 11, t.second_new_y = 12;
       }},
      {"two lines, CR ends, commas", "10,1,2\r5,2\r",
       [](PointTransform& t) {
         t.rotation = 10, t.elevation_shift = 1, t.elevation_scale = 2;
         t.origin_x = 5, t.x_scale = 2;
       }},
      {"lone origin y", "0\r\n1\r\n-7\r\n",
       [](PointTransform& t) { t.rotation = 0, t.origin_x = 1, t.origin_y = -7; }},
      {"unreadable values read as 0", "5 1E999 abc\r\n",
       [](PointTransform& t) { t.rotation = 5, t.elevation_shift = 0, t.elevation_scale = 0; }},
  };
  for (const Case& c : cases) {
    PointTransform t = sample();
    PointTransform expected = t;
    c.expect_change(expected);
    initialise_point_transform(expected);
    EXPECT_EQ(read("block.crd", c.bytes, t), 0) << c.what;
    EXPECT_EQ(t, expected) << c.what;
  }
}

TEST_F(TransformFilesTest, TwoPointForms) {
  struct Case {
    const char* what;
    std::string bytes;
    double shift, scale;
  };
  const std::vector<Case> cases = {
      {"four fields and an elevation line",
       "Grid X, Grid Y, Map X, Map Y\r\n0,0,100,200\r\n10,0,100,180\r\n3,2\r\n", 3, 2},
      {"blanks, elevation values on two lines", "grid map\n0 0 100 200\n10 0 100 180\n 3\n2\n", 3,
       2},
      {"labels first", "Name\r\nA,0,0,100,200\r\nB,10,0,100,180\r\n", 0, 1},
  };
  for (const Case& c : cases) {
    PointTransform t;
    EXPECT_EQ(read("two.crd", c.bytes, t), 0) << c.what;
    EXPECT_NEAR(t.rotation, 90, 1e-6) << c.what;
    EXPECT_DOUBLE_EQ(t.x_scale, 2) << c.what;
    EXPECT_EQ(t.new_origin_y, 200) << c.what;
    EXPECT_EQ(t.second_new_y, 180) << c.what;
    EXPECT_EQ(t.elevation_shift, c.shift) << c.what;
    EXPECT_EQ(t.elevation_scale, c.scale) << c.what;
    EXPECT_EQ(t.cos_rotation, 1) << c.what;  // the caller initialises
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(TransformFilesTest, RefusedFilesLeaveTheRecord) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"grid points 0.5 apart", "h\r\nA,0,0,100,200\r\nB,0.3,0.4,100,180\r\n",
       "The start and end grid coordinates cannot be identical"},
      {"map points 0.9 apart", "h\r\nA,0,0,100,200\r\nB,10,0,100,200.9\r\n",
       "The start and end map coordinates cannot be identical"},
      {"elevation line missing", "h\r\n0,0,100,200\r\n10,0,100,180\r\n", ""},
      {"elevation scale missing", "h\r\n0,0,100,200\r\n10,0,100,180\r\n3\r\n", ""},
      {"second point missing", "h\r\nA,0,0,100,200\r\n", ""},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    PointTransform t = sample();
    const size_t shown = prompt_->texts().size();
    EXPECT_EQ(read("bad.crd", c.bytes, t), -1) << c.what;
    EXPECT_EQ(t, sample()) << c.what;
    const auto texts = prompt_->texts();
    ASSERT_EQ(texts.size(), shown + (c.message.empty() ? 0 : 1)) << c.what;
    if (!c.message.empty()) {
      EXPECT_EQ(texts.back(), c.message);
    }
  }
  PointTransform t = sample();
  int32_t status = 0;
  read_transform_file(path("absent.crd"), t, status);
  EXPECT_EQ(status, -1);
  write_transform_file(path("no-such-folder/t.crd"), t, status);
  EXPECT_EQ(status, -1);
}

TEST_F(TransformFilesTest, LoadAndSaveThroughTheFileDialogs) {
  auto dialogs = std::make_shared<ScriptedDialogs>();
  dialogs->moves_to = std::filesystem::temp_directory_path();
  auto previous = desktop::install_file_dialogs(dialogs);
  std::filesystem::current_path(dir_);
  const std::string chosen = path("survey");  // the save dialog adds the extension

  std::string file;
  int32_t status = 9;
  dialogs->answers.push_back(std::vector<std::string>{chosen});
  save_transform_file(sample(), file, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(file, chosen + ".crd");
  EXPECT_EQ(std::filesystem::current_path(), dir_);

  PointTransform loaded;
  dialogs->answers.push_back(std::vector<std::string>{chosen + ".crd"});
  load_transform_file(loaded, file, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(loaded, sample());
  EXPECT_EQ(std::filesystem::current_path(), dir_);

  for (int pass = 0; pass < 2; ++pass) {
    dialogs->answers.push_back(std::nullopt);
    file = "old.crd";
    PointTransform untouched = sample();
    if (pass == 0)
      load_transform_file(untouched, file, status);
    else
      save_transform_file(untouched, file, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(file, "*.crd");
    EXPECT_EQ(untouched, sample());
    EXPECT_EQ(std::filesystem::current_path(), dir_);
  }

  ASSERT_EQ(dialogs->requests.size(), 4u);
  for (const auto& r : dialogs->requests) {
    EXPECT_EQ(r.title, "Specify the name of Coordinate transformation file");
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].pattern, "*.crd");
    EXPECT_EQ(r.filters[1].description, "All files (*.*)");
    EXPECT_EQ(r.selected_filter, 0);
    EXPECT_EQ(r.folder, ".");
  }
  EXPECT_TRUE(dialogs->requests[0].save);
  EXPECT_EQ(dialogs->requests[0].default_suffix, "crd");
  EXPECT_FALSE(dialogs->requests[1].save);
  desktop::install_file_dialogs(previous);
}

TEST_F(TransformFilesTest, TwoPointFormWrittenAndReadBack) {
  PointTransform written;
  int32_t status = -1;
  calculate_transform_from_points(1000, -250.5, 512345.678, 7123456.5, 2000, 300, 513000, 7124000,
                                  0, 1, written, status);
  ASSERT_EQ(status, 0);
  initialise_point_transform(written);
  write_two_point_transform_file(path("two.crd"), written, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(read_file("two.crd"),
            "     Station        Depth      East       North\r\n"
            "1000 -250.5 512345.678 7123456.5\r\n"
            "2000 300 513000 7124000\r\n"
            "0 1\r\n");
  PointTransform read_back;
  read_transform_file(path("two.crd"), read_back, status);
  ASSERT_EQ(status, 0);
  initialise_point_transform(read_back);
  EXPECT_EQ(read_back, written);

  // A file that cannot be written is a failure, and nothing is left in its place.
  write_two_point_transform_file(path("missing/two.crd"), written, status);
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(std::filesystem::exists(path("missing/two.crd")));
}

}  // namespace
}  // namespace orvex::geometry
