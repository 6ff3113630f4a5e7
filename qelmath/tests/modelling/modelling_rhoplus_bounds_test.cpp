#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modelling/rhoplus/command_lookup.h"
#include "modelling/rhoplus/rho_phase_bounds.h"
#include "qelmath/qel_rhoplus.h"
#include "../support/rhoplus_soundings.h"
#include "../support/rhoplus_test_support.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

namespace rp = qel::rhoplus;
using rhoplus_testing::Datum;
using rhoplus_testing::has_line;
using rhoplus_testing::table;
using rhoplus_testing::two_layer;

class RhoPlusBounds : public rhoplus_testing::RhoPlusTest {
 protected:
  // Runs with bounds asked for; the report goes to the scratch folder, side files to the
  // current folder (also the scratch folder).
  int32_t run(std::vector<float>& data, int32_t ndata = -1) {
    const std::string dir = dir_.path().string() + "/";
    if (ndata < 0) ndata = static_cast<int32_t>(data.size() / 9);
    int32_t nbound = 1, ibase = 0, nlev = 0, status = 99;
    float chisq = 0, chiref = 0;
    std::vector<float> model(2 * 203);
    RHOPLUS(dir.data(), static_cast<int32_t>(dir.size()), "b", 1, &nbound, &ndata, data.data(),
            &ibase, &nlev, model.data(), &chisq, &chiref, &status);
    return status;
  }
  std::vector<std::string> report() { return kestrine::testing::file_lines(dir_ / "b.out"); }
  void commands(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) ASSERT_TRUE(rp::add_command_line(l));
    state().cmd.USES[0] = rp::kMaxCommands;
  }
  // The report line that starts with text.
  std::string line_starting(const std::string& text) {
    for (const std::string& l : report())
      if (l.rfind(text, 0) == 0) return l;
    return {};
  }
  kestrine::testing::ScratchFolder dir_{true};
};

TEST_F(RhoPlusBounds, RequestsAreSortedPhaseFirst) {
  struct Case {
    const char* name;
    int32_t nbound;
    std::vector<double> drho, dphi;
    std::vector<double> expected;
  };
  const std::vector<Case> cases = {
      {"both errors zero give two entries", 1, {1, 0, 1}, {0, 0, 1}, {-10, -1, 10}},
      {"negative errors count as zero", 1, {-1, 1, 1}, {1, 1, -2}, {-100, 1}},
      {"nothing to bound", 1, {1, 1, 1}, {1, 1, 1}, {}},
      {"bounds not asked for", 0, {0, 0, 0}, {0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rp::RPDATA& d = state().data;
    d.NDATA = 3;
    for (int i = 0; i < 3; ++i) {
      d.FREQ[i] = std::pow(10.0, i);
      d.DRHO[i] = c.drho[i];
      d.DPHI[i] = c.dphi[i];
    }
    int32_t found = 7, status = 7;
    rp::BNDFREQ(c.nbound, found, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(found, c.expected.empty() ? 0 : -1);
    const rp::RPBND& b = state().bnd;
    EXPECT_EQ(std::vector<double>(b.BNDFRQ.begin(), b.BNDFRQ.begin() + b.NBND), c.expected);
  }
}

TEST_F(RhoPlusBounds, BoundsBracketTheTrueModel) {
  std::vector<Datum> data = two_layer();
  const std::vector<int> asked = {3, 8, 12, 17};
  for (int i : asked) data[i].rho_err = data[i].phi_err = 0.0;
  std::vector<float> t = table(data);
  ASSERT_EQ(run(t), 0);
  const rp::RPBND& b = state().bnd;
  ASSERT_EQ(b.NBND, 8);
  const auto& best = state().fit.RESPSAVE;  // best-fit responses at the data frequencies
  for (int32_t e = 0; e < b.NBND; ++e) {
    const double f = b.BNDFRQ[e];
    const auto it = std::find_if(asked.begin(), asked.end(), [&](int i) {
      return std::fabs(data[i].f - std::fabs(f)) < 1e-6 * data[i].f;
    });
    ASSERT_NE(it, asked.end());
    const bool phase = f < 0.0;
    const double truth = phase ? data[*it].phi : data[*it].rho;
    const double fitted = best[2 * *it + (phase ? 1 : 0)];
    const double lo = b.BNDVAL[0][e], hi = b.BNDVAL[1][e];
    SCOPED_TRACE(std::to_string(f));
    EXPECT_LT(lo, hi);
    EXPECT_LE(lo, truth);
    EXPECT_GE(hi, truth);
    EXPECT_LE(lo, fitted);
    EXPECT_GE(hi, fitted);
  }
  // The extra datum sits in front of the real data now.
  EXPECT_EQ(state().data.NDATA, 21);
  EXPECT_FLOAT_EQ(state().data.FREQ[1], t[0]);

  const auto out = report();
  EXPECT_FALSE(line_starting("Just acceptable chi-squared level:").empty());
  EXPECT_TRUE(has_line(out, "                      Bounds on Phase (degrees)"));
  EXPECT_TRUE(has_line(out, "              Bounds on Apparent Resistivity (ohm-m)"));
  EXPECT_FALSE(has_line(out, "             Lower (#) or upper (*) bound not accurate"));
  // Four lines per table: 12 blanks, frequency, period, lower, upper and two blank flags.
  const auto head =
      std::find(out.begin(), out.end(), "                      Bounds on Phase (degrees)");
  ASSERT_LT(head + 6, out.end());
  for (auto l = head + 3; l != head + 7; ++l) {
    EXPECT_EQ(l->size(), 12u + 48u + 2u);
    EXPECT_EQ(l->substr(0, 12), std::string(12, ' '));
    EXPECT_EQ(l->substr(60), "  ");
  }
  EXPECT_EQ(out.back(), "All requested rho+ computations finished");
}

TEST_F(RhoPlusBounds, TargetAndEarlyEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> commands;
    bool noisy, any_request;
    std::string target_line, message;
  };
  const std::vector<Case> cases = {
      {"criterion 0.95 with 20 rows",
       {},
       false,
       true,
       "Just acceptable chi-squared level:   31.410",
       "              Bounds on Apparent Resistivity (ohm-m)"},
      {"a criterion of 1 or more is the target",
       {"criterion 30"},
       false,
       true,
       "Just acceptable chi-squared level:   30.000",
       "              Bounds on Apparent Resistivity (ohm-m)"},
      {"target below the best fit",
       {"criterion 1"},
       true,
       true,
       "Just acceptable chi-squared level:    1.000",
       ">>> Target chi-squared less than smallest possible"},
      {"no requests", {}, false, false, "", ">>> No bounding tasks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rp::reset_rhoplus_state();
    commands(c.commands);
    std::vector<Datum> data = two_layer(11);
    if (c.noisy)
      for (size_t i = 0; i < data.size(); ++i) data[i].rho *= i % 2 ? 1.2 : 0.8;
    if (c.any_request) data[5].rho_err = data[5].phi_err = 0.0;
    std::vector<float> t = table(data);
    ASSERT_EQ(run(t), 0);
    const auto out = report();
    EXPECT_EQ(line_starting("Just acceptable"), c.target_line);
    EXPECT_TRUE(has_line(out, c.message));
    const bool tables = has_line(out, "                      Bounds on Phase (degrees)");
    EXPECT_EQ(tables, c.message.rfind(">>>", 0) != 0);
    EXPECT_EQ(out.back(), "All requested rho+ computations finished");
  }
}

TEST_F(RhoPlusBounds, FailedSearchReportsAndKeepsToTheCallersTable) {
  // Only phases are fitted and the smallest rho error is zero, so the extra datum cannot
  // pull the fit: every resistivity search runs out of steps, and the lower ones step
  // below zero.
  std::vector<Datum> data = two_layer(4);
  for (Datum& d : data) d.rho_err = 0.0;
  std::vector<float> t = table(data);
  const size_t n = data.size();
  t.resize(9 * (n + 1), 12345.0f);  // a column past the caller's data
  ASSERT_EQ(run(t, static_cast<int32_t>(n)), 0);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(t[9 * n + k], 12345.0f);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(t[9 * i + 7], -1.0E32f);
    EXPECT_NEAR(t[9 * i + 8], data[i].phi, 5.0 * data[i].phi_err) << i;
  }
  const rp::RPBND& b = state().bnd;
  ASSERT_EQ(b.NBND, static_cast<int32_t>(n));
  // Lower bounds stepped far below zero and were kept positive.
  for (int32_t e = 0; e < b.NBND; ++e) EXPECT_GT(b.BNDVAL[0][e], 0.0);
  const auto out = report();
  EXPECT_TRUE(has_line(out, "   Table of iterates"));
  EXPECT_TRUE(has_line(out, " while seeking lower bound on rho-a "));
  EXPECT_TRUE(has_line(out, "             Lower (#) or upper (*) bound not accurate"));
  const auto head =
      std::find(out.begin(), out.end(), "              Bounds on Apparent Resistivity (ohm-m)");
  ASSERT_LT(head + 5, out.end());
  for (auto l = head + 2; l != head + 6; ++l) EXPECT_EQ(l->substr(l->size() - 2), "#*") << *l;
}

TEST_F(RhoPlusBounds, MatrixFile) {
  struct Case {
    const char* name;
    std::vector<std::string> commands;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"no matr: no file", {"root myb"}, ""},
      {"named by root", {"matr", "root myb extra"}, "myb.bnd"},
      {"default name", {"matr yes"}, "rplus.bnd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rp::reset_rhoplus_state();
    commands(c.commands);
    std::vector<Datum> data = two_layer(11);
    data[5].phi_err = 0.0;  // one phase bound only
    std::vector<float> t = table(data);
    ASSERT_EQ(run(t), 0);
    if (c.file.empty()) {
      EXPECT_FALSE(std::filesystem::exists(dir_ / "myb.bnd"));
      EXPECT_FALSE(std::filesystem::exists(dir_ / "rplus.bnd"));
      continue;
    }
    const auto lines = kestrine::testing::file_lines(dir_ / c.file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 8), "       1");
    EXPECT_EQ(lines[0].size(), 32u);
    EXPECT_EQ(lines[1].size(), 36u);
    EXPECT_EQ(lines[2].substr(0, 8), "       0");
    EXPECT_EQ(lines[2].size(), 32u);
    EXPECT_EQ(report().back(), "All requested rho+ computations finished");
    EXPECT_TRUE(has_line(report(), "Bounds written in matrix form to " + c.file));
    std::filesystem::remove(dir_ / c.file);
  }
}

}  // namespace
