#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "gridio/text/unit_io.h"
#include "modelling/free_form_reading.h"
#include "qelmath/qel_system.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

namespace mod = qel::modelling;
using mod::ReadStatus;
using mod::RecordValue;

class ModellingTextUnits : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    const auto p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  kestrine::testing::ScratchFolder dir_;
};

TEST_F(ModellingTextUnits, WrittenFilesEndEveryLineInLineFeed) {
  const auto p = write("out.txt", "old content that must go\n");
  const int32_t unit = mod::open_text_output(p);
  ASSERT_GT(unit, 100);
  EXPECT_TRUE(mod::write_formatted(unit, "(I3,/,F5.1)", std::vector<RecordValue>{int64_t{1}, 2.0}));
  EXPECT_TRUE(mod::write_free_form(unit, std::vector<RecordValue>{std::string("end")}));
  mod::close_text_unit(unit);
  EXPECT_EQ(kestrine::testing::file_bytes(p), "  1\n  2.0\n end\n");
  EXPECT_FALSE(mod::write_line(unit, "closed"));
}

TEST_F(ModellingTextUnits, InputsMustExistAndAreNeverCreated) {
  const auto missing = dir_ / "missing.txt";
  EXPECT_EQ(mod::open_text_input(missing), -1);
  EXPECT_FALSE(mod::text_file_exists(missing));
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(mod::open_text_input(dir_.path()), -1);  // a folder is no text file
  EXPECT_EQ(mod::open_text_output(dir_ / "no-folder" / "x.txt"), -1);
}

TEST_F(ModellingTextUnits, LinesReadAlikeWhateverTheirEnds) {
  const int32_t unit =
      mod::open_text_input(write("in.txt", "a\r\nb\rc\n\n" + std::string(70000, 'x')));
  ASSERT_GT(unit, 0);
  std::vector<std::string> got;
  std::string line;
  while (mod::read_text_line(unit, line) == ReadStatus::Ok) got.push_back(line);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 4),
            (std::vector<std::string>{"a", "b", "c", ""}));
  EXPECT_EQ(got[4], std::string(70000, 'x'));  // a long line arrives whole
  EXPECT_EQ(mod::read_text_line(unit, line), ReadStatus::EndOfFile);
  mod::close_text_unit(unit);
  EXPECT_EQ(mod::read_text_line(unit, line), ReadStatus::Error);
}

TEST_F(ModellingTextUnits, StandardStreamsCanBeCaptured) {
  std::vector<std::string> out;
  mod::set_standard_output([&](std::string_view l) { out.emplace_back(l); });
  EXPECT_TRUE(
      mod::write_free_form(mod::kStandardOutput, std::vector<RecordValue>{std::string("etide")}));
  EXPECT_TRUE(mod::write_formatted(mod::kStandardOutput, "(2I2)",
                                   std::vector<RecordValue>{int64_t{1}, int64_t{2}, int64_t{3}}));
  EXPECT_EQ(out, (std::vector<std::string>{" etide", " 1 2", " 3"}));

  std::vector<std::string> input = {"4 5", "6"};
  size_t next = 0;
  mod::set_standard_input([&](std::string& l) {
    if (next == input.size()) return false;
    l = input[next++];
    return true;
  });
  std::vector<int32_t> v(3);
  EXPECT_EQ(mod::read_free_form(mod::unit_lines(mod::kStandardInput), std::span(v)),
            ReadStatus::Ok);
  EXPECT_EQ(v, (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(mod::read_free_form(mod::unit_lines(mod::kStandardInput), std::span(v)),
            ReadStatus::EndOfFile);
}

TEST_F(ModellingTextUnits, FreeFormReadsCrossLinesAndTellEndFromError) {
  struct Case {
    const char* text;
    size_t count;
    ReadStatus status;
    std::vector<double> values;  // what is filled, in order
  };
  const std::vector<Case> cases = {
      {"12, 13\n 14", 3, ReadStatus::Ok, {12, 13, 14}},
      {"1.5E2", 1, ReadStatus::Ok, {150}},
      {"1.5d2,,  -2", 2, ReadStatus::Ok, {150, -2}},
      {"1 2\r\n\r\n3 4 5", 3, ReadStatus::Ok, {1, 2, 3}},
      {"1 2\n", 3, ReadStatus::EndOfFile, {1, 2}},
      {"", 1, ReadStatus::EndOfFile, {}},
      {"1 x 3", 3, ReadStatus::Error, {1}},
  };
  for (const auto& c : cases) {
    std::vector<double> v(c.count, -7.0);
    EXPECT_EQ(mod::read_free_form(mod::text_lines(c.text), std::span(v)), c.status) << c.text;
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(v[i], c.values[i]) << c.text;
  }
  // An integer field must hold an integer.
  std::vector<int32_t> n(1);
  EXPECT_EQ(mod::read_free_form(mod::text_lines("2.5"), std::span(n)), ReadStatus::Error);
}

TEST_F(ModellingTextUnits, EachFreeFormReadStartsOnTheNextLine) {
  const int32_t unit = mod::open_text_input(write("in.txt", "1 2 3\n4 5\n"));
  ASSERT_GT(unit, 0);
  const auto lines = mod::unit_lines(unit);
  std::vector<float> two(2);
  EXPECT_EQ(mod::read_free_form(lines, std::span(two)), ReadStatus::Ok);
  EXPECT_EQ(two, (std::vector<float>{1, 2}));
  EXPECT_EQ(mod::read_free_form(lines, std::span(two)), ReadStatus::Ok);
  EXPECT_EQ(two, (std::vector<float>{4, 5}));  // the 3 was passed over
  EXPECT_EQ(mod::read_free_form(lines, std::span(two)), ReadStatus::EndOfFile);
  mod::close_text_unit(unit);
}

TEST_F(ModellingTextUnits, LineReaderOfTheLibraryStopsAtEveryEndAndAtItsLength) {
  const auto p = write("rd.txt", "a\r\nb\rc\n\nlonger");
  const std::string name = p.string();
  int32_t unit = FOPEN(name.data(), static_cast<int32_t>(name.size()), nullptr);
  ASSERT_GT(unit, 0);
  std::string line(4, '#');
  int32_t count = -1;
  RDLINE(&unit, line.data(), 0, &count);  // no room: nothing read
  EXPECT_EQ(count, 0);
  std::vector<std::string> got;
  for (int i = 0; i < 7; ++i) {
    RDLINE(&unit, line.data(), 4, &count);
    got.push_back(line.substr(0, static_cast<size_t>(count)) + "|" + std::to_string(count));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"a|1", "b|1", "c|1", "|0", "long|4", "er|2", "|0"}));
  FCLOSE(&unit);
}

}  // namespace
