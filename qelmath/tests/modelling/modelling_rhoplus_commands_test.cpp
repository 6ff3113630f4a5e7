#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "modelling/rhoplus/command_file.h"
#include "modelling/rhoplus/command_lookup.h"
#include "../support/rhoplus_test_support.h"
#include "support/scratch_folder.h"

namespace {

namespace rp = qel::rhoplus;

class RhoPlusCommands : public rhoplus_testing::RhoPlusTest {
 protected:
  // Names in command files are relative to the working folder.
  void SetUp() override {
    RhoPlusTest::SetUp();
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override {
    std::filesystem::current_path(cwd_);
    RhoPlusTest::TearDown();
  }
  std::string write(const std::string& name, const std::string& text) {
    const auto p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // Fills the table as a command file would and returns the status.
  int32_t read_commands(const std::string& text) {
    std::string name = write("rp.cmd", text);
    return rp::RDCMDS(name);
  }
  double one_number(const char* word, int32_t& found) {
    std::array<double, 1> v = {-7.0};
    found = rp::GETNUMS(word, v);
    return v[0];
  }
  kestrine::testing::ScratchFolder dir_;
  std::filesystem::path cwd_;
};

TEST_F(RhoPlusCommands, NumbersFollowTheLastMatchingLine) {
  ASSERT_EQ(read_commands("nlam 100\nnlambda 200\ncont\n"), 0);
  int32_t found = 0;
  EXPECT_EQ(one_number("nlambda", found), 200.0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(one_number("NLAMBDA", found), -7.0);
  EXPECT_EQ(found, -99);
  EXPECT_EQ(one_number("nlam", found), 200.0);  // four characters decide
}

TEST_F(RhoPlusCommands, ReadingNumbersFromTheArguments) {
  struct Case {
    const char* line;
    int32_t nmax;
    int32_t found;
    std::vector<double> values;
  };
  const std::vector<Case> cases = {
      {"crit .99", 1, 1, {0.99}},
      {"crit 9.9e-1", 1, 1, {0.99}},
      {"crit 120 % one hundred and twenty", 1, 1, {120}},
      {"crit ,5", 1, 0, {}},
      {"crit", 1, 0, {}},
      {"crit    ", 2, 0, {}},
      {"crit abc", 1, 0, {}},
      {"crit 1,2 3 4", 3, 3, {1, 2, 3}},
      {"crit 1.5D2 -3 +2e1", 5, 3, {150, -3, 20}},
      {"crit 7 1..2", 2, 1, {7}},
      {"crit 4%5", 2, 1, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    rp::reset_rhoplus_state();
    ASSERT_TRUE(rp::add_command_line(c.line));
    std::vector<double> v(static_cast<size_t>(c.nmax), -7.0);
    EXPECT_EQ(rp::GETNUMS("criterion", v), c.found);
    v.resize(c.values.size());
    EXPECT_EQ(v, c.values);
  }
}

TEST_F(RhoPlusCommands, OverlongNumberIsRefusedWithMessage) {
  const std::string token = "1" + std::string(40, '0');
  ASSERT_TRUE(rp::add_command_line("band 3 " + token));
  std::array<double, 3> v{};
  EXPECT_EQ(rp::GETNUMS("band", v), -1);
  EXPECT_EQ(v[0], 3.0);
  EXPECT_EQ(out_,
            (std::vector<std::string>{
                " ", ">>> Program can not read a number of more than 40 characters:", token}));
}

TEST_F(RhoPlusCommands, EchoAndUseLimit) {
  ASSERT_EQ(read_commands("crit 0.5\ncont\n"), 0);
  state().cmd.ECHO = 1;
  int32_t found = 0;
  one_number("crit", found);
  ASSERT_EQ(out_.size(), 2u);
  EXPECT_EQ(out_[0], " ");
  EXPECT_EQ(out_[1], "==> crit 0.5" + std::string(72, ' '));
  state().cmd.ECHO = 0;
  for (int i = 2; i <= 201; ++i) {
    one_number("crit", found);
    ASSERT_EQ(found, 1) << i;
  }
  one_number("crit", found);
  EXPECT_EQ(found, -99);  // the 202nd lookup
  EXPECT_EQ(out_.size(), 2u);
}

TEST_F(RhoPlusCommands, TableFilledOutsideACommandFileMatchesOnce) {
  ASSERT_TRUE(rp::add_command_line("crit 0.5"));  // use limit 0 at load
  int32_t found = 0;
  one_number("crit", found);
  EXPECT_EQ(found, 1);
  one_number("crit", found);
  EXPECT_EQ(found, -99);
}

TEST_F(RhoPlusCommands, CommandFileEndings) {
  write("other.cmd", "root other\nexec\nnever 1\n");
  struct Case {
    const char* name;
    std::string text;
    int32_t status;
    std::vector<std::string> stored;  // first words of the stored lines
    bool ended_by_user;
  };
  const std::vector<Case> cases = {
      {"cont", "criterion 0.99\ncont\nnlambda 5\n", 0, {"criterion 0.99"}, false},
      {"no end", "criterion 0.99\nnlambda 5\n", -1011, {"criterion 0.99", "nlambda 5"}, true},
      {"empty line", "a 1\n\nb 2\ncont\n", -1011, {"a 1"}, true},
      {"quick", "a 1\nquick\nb 2\n", -1011, {"a 1"}, true},
      {"skipped", "?x\nhelp me\n indented\nkeep\tit\nexec\n", 0, {"keep it"}, false},
      {"read blanks", "a 1\nread   \t  \nb 2\n", -1010, {"a 1"}, false},
      {"read missing", "read nowhere.cmd\n", -1012, {}, false},
      {"read other", "a 1\nread other.cmd % go\nb 2\n", 0, {"a 1", "root other"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out_.clear();
    EXPECT_EQ(read_commands(c.text), c.status);
    std::vector<std::string> stored;
    for (int32_t k = 0; k < state().cmd.NCMD; ++k) {
      const std::string& line = state().cmd.LINES[static_cast<size_t>(k)];
      ASSERT_EQ(line.size(), 80u);
      stored.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(out_, c.ended_by_user
                        ? std::vector<std::string>{"                   Rho+ terminated by user"}
                        : std::vector<std::string>{});
    EXPECT_EQ(qel::UnitTable::instance().free_unit(), 101) << "the command file stays open";
  }
}

TEST_F(RhoPlusCommands, ReadLineHandsOverTheNameAndLongLinesSplit) {
  write("next.cmd", "crit 2\ncont\n");
  std::string name = write("first.cmd", "read next.cmd\n");
  EXPECT_EQ(rp::RDCMDS(name), 0);
  EXPECT_EQ(name, "next.cmd");

  const std::string long_line = "band " + std::string(75, '1') + "crit 3";
  EXPECT_EQ(read_commands(long_line + "\n" + std::string(80, 'x') + "\ncont\n"), 0);
  ASSERT_EQ(state().cmd.NCMD, 3);
  int32_t found = 0;
  EXPECT_EQ(one_number("crit", found), 3.0);  // the rest of the long line is a line
  EXPECT_EQ(state().cmd.LINES[2], std::string(80, 'x'));

  std::string lines;
  for (int i = 0; i < 205; ++i) lines += "nlam " + std::to_string(i) + "\n";
  EXPECT_EQ(read_commands(lines), 0);
  EXPECT_EQ(state().cmd.NCMD, 200);
}

TEST_F(RhoPlusCommands, WordsAndSingleNumbers) {
  ASSERT_EQ(read_commands("root run7 % c\nmatr\ncrit 1 2\ncont\n"), 0);
  std::string value(10, '#');
  EXPECT_EQ(rp::GETWORD("root", value), 1);
  EXPECT_EQ(value, "run7      ");
  std::string shorter(3, '#');
  EXPECT_EQ(rp::GETWORD("root", shorter), 1);
  EXPECT_EQ(shorter, "run");
  value.assign(10, '#');
  EXPECT_EQ(rp::GETWORD("matr", value), 0);  // no text: value unchanged
  EXPECT_EQ(value, std::string(10, '#'));
  EXPECT_EQ(rp::GETWORD("plot", value), -99);

  double v = -1.0;
  EXPECT_EQ(rp::GETNUM1("crit", v), 1);
  EXPECT_EQ(v, 1.0);
  EXPECT_EQ(rp::GETNUM1("none", v), -99);
  EXPECT_EQ(v, 1.0);
}

TEST_F(RhoPlusCommands, MatrixListing) {
  const std::vector<double> a = {1, 2, 9, 3, 4, 9};  // 2 x 2 with leading dimension 3
  rp::PRTMAT("gram", 3, 2, 2, a.data());
  rp::PRTMAT("vector", 1, 7, 1, std::vector<double>{1, 2, 3, 4, 5, 6, 1e-3}.data());
  EXPECT_EQ(out_, (std::vector<std::string>{
                      " gram", "Row   1", "   1.000       3.000    ", "Row   2",
                      "   2.000       4.000    ", " vector",
                      "   1.000       2.000       3.000       4.000       5.000       6.000    ",
                      "  1.0000E-03"}));
}

}  // namespace
