#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "modelling/rhoplus/command_lookup.h"
#include "modelling/rhoplus/plot_file.h"
#include "qelmath/qel_rhoplus.h"
#include "../support/rhoplus_soundings.h"
#include "../support/rhoplus_test_support.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

namespace rp = qel::rhoplus;
using rhoplus_testing::Datum;
using rhoplus_testing::has_line;

class RhoPlusPlot : public rhoplus_testing::RhoPlusTest {
 protected:
  // A bounded run of 11 data whose sixth phase is left out: one phase bound.
  void SetUp() override {
    RhoPlusTest::SetUp();
    std::vector<Datum> data = rhoplus_testing::two_layer(11);
    data[5].phi_err = 0.0;
    std::vector<float> t = rhoplus_testing::table(data);
    const std::string dir = dir_.path().string() + "/";
    int32_t nbound = 1, ndata = 11, ibase = 0, nlev = 0, status = 99;
    float chisq = 0, chiref = 0;
    std::vector<float> model(2 * 203);
    RHOPLUS(dir.data(), static_cast<int32_t>(dir.size()), "p", 1, &nbound, &ndata, t.data(), &ibase,
            &nlev, model.data(), &chisq, &chiref, &status);
    ASSERT_EQ(status, 0);
    periods_ = data;
  }
  std::vector<Datum> periods_;
  kestrine::testing::ScratchFolder dir_{true};
};

std::vector<std::string> lines_after(const std::vector<std::string>& lines, const std::string& at,
                                     size_t n) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == at)
      return {lines.begin() + i + 1, lines.begin() + std::min(lines.size(), i + 1 + n)};
  return {};
}

TEST_F(RhoPlusPlot, FileKindsAndNames) {
  struct Case {
    const char* name;
    std::vector<std::string> commands;
    std::string file, type, first;
    size_t lines;  // 0: the whole plot (checked below)
  };
  const std::vector<Case> cases = {
      {"no plot command", {"root x"}, "", "", "", 0},
      {"unknown type", {"plot foo"}, "rplus.plt", "xyplot", "frame 1", 0},
      {"empty type", {"plot"}, "rplus.plt", "xyplot", "frame 1", 0},
      {"plotxy", {"plot plotxy", "root pl more"}, "pl.plt", "plotxy", "frame on", 0},
      {"myplot", {"plot myplot"}, "rplus.plt", "myplot", " myplot not implemented", 3},
  };
  const rp::RhoPlusState saved = state();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state() = saved;
    for (const std::string& l : c.commands) ASSERT_TRUE(rp::add_command_line(l));
    state().cmd.USES[0] = rp::kMaxCommands;
    out_.clear();
    rp::RPPLOT(true);
    if (c.file.empty()) {
      EXPECT_TRUE(out_.empty());
      EXPECT_FALSE(std::filesystem::exists(dir_ / "x.plt"));
      EXPECT_FALSE(std::filesystem::exists(dir_ / "rplus.plt"));
      continue;
    }
    EXPECT_TRUE(has_line(out_, "Plotfile type is: " + c.type));
    EXPECT_TRUE(has_line(out_, "Plotfile written to " + c.file));
    const auto plot = kestrine::testing::file_lines(dir_ / c.file);
    ASSERT_FALSE(plot.empty());
    EXPECT_EQ(plot.front(), c.first);
    if (c.lines != 0) {
      EXPECT_EQ(plot.size(), c.lines);
      EXPECT_EQ(plot.back(), "    No bound plot commands written");
    } else {
      EXPECT_EQ(plot.back(), "stop");
      EXPECT_TRUE(has_line(plot, R"(ylab Log10 \\r\\\\sub{a} (ohm m))"));
      EXPECT_EQ(has_line(plot, "offset 0 4.5"), c.type == "xyplot");
    }
    std::filesystem::remove(dir_ / c.file);
  }
}

TEST_F(RhoPlusPlot, PanelsHoldDataBoundsAndModel) {
  ASSERT_TRUE(rp::add_command_line("plot plotxy"));
  state().cmd.USES[0] = rp::kMaxCommands;
  rp::RPPLOT(true);
  const auto plot = kestrine::testing::file_lines(dir_ / "rplus.plt");
  // Fitted phases: ten, against period, with their errors.
  const auto fitted = lines_after(plot, "mode 3", 11);
  ASSERT_EQ(fitted.size(), 11u);
  EXPECT_EQ(fitted[0], "read  10");
  EXPECT_NEAR(std::strtod(fitted[1].c_str(), nullptr), 1.0 / periods_[0].f, 1e-3 / periods_[0].f);
  // One phase left out and one phase bound per side, dashed.
  EXPECT_TRUE(has_line(plot, "read   1"));
  EXPECT_TRUE(has_line(plot, "dash .03 .03"));
  EXPECT_TRUE(has_line(plot, "read  11"));
  // The title gives the misfit, the confidence and the run name right-aligned.
  const auto title = std::find_if(plot.begin(), plot.end(),
                                  [](const std::string& l) { return l.rfind("title", 0) == 0; });
  ASSERT_NE(title, plot.end());
  EXPECT_EQ(title->substr(0, 9), "title Xsq");
  EXPECT_EQ(title->substr(20), " Bnd 95%      rplus");
  // All rho data are fitted: no left-out rho block.
  EXPECT_FALSE(has_line(plot, "symbol 16 .25"));
}

}  // namespace
