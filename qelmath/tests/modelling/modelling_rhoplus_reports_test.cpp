#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modelling/rhoplus/misfit_tables.h"
#include "modelling/rhoplus/pole_zero_model.h"
#include "../support/rhoplus_test_support.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

namespace rp = qel::rhoplus;

class RhoPlusReports : public rhoplus_testing::RhoPlusTest {
 protected:
  void set_grid(std::vector<double> lambda, std::vector<double> x) {
    auto& fit = state().fit;
    fit.NLAM = static_cast<int32_t>(lambda.size());
    std::copy(lambda.begin(), lambda.end(), fit.LAMBDA.begin());
    std::copy(x.begin(), x.end(), fit.XSOL.begin());
  }
  bool printed(const std::string& text) const {
    return std::find(out_.begin(), out_.end(), text) != out_.end();
  }
  bool printed_prefix(const std::string& text) const {
    return std::any_of(out_.begin(), out_.end(),
                       [&](const std::string& l) { return l.rfind(text, 0) == 0; });
  }
};

TEST_F(RhoPlusReports, PolesAndZerosOfAFractionalCell) {
  set_grid({0, 1, 2, 3, 4}, {0.0, 1, 0.5, 1, 0});
  rp::POLEZERO();
  const auto& sp = state().spectrum;
  ASSERT_EQ(sp.NPOLE, 2);
  ASSERT_EQ(sp.NZEROS, 2);
  EXPECT_DOUBLE_EQ(sp.POLE[0], 1.25);  // the fractional cell: one pole, one zero
  EXPECT_DOUBLE_EQ(sp.ZERO[1], 2.25);
  EXPECT_DOUBLE_EQ(sp.POLE[1], 3.0);
  EXPECT_DOUBLE_EQ(sp.ZERO[0], 0.0);
  EXPECT_TRUE(printed("Poles"));
  EXPECT_TRUE(printed("    n    lambda(n)          a(n)"));
  EXPECT_FALSE(printed("Transitions on imaginary axis"));  // only from print level 3
  EXPECT_FALSE(printed(">>> Model is attempting to reverse surface condition"));
}

TEST_F(RhoPlusReports, NonzeroLastSampleAddsOne) {
  set_grid({0, 1, 2, 4}, {0.0, 0, 1, 1});
  rp::POLEZERO();
  EXPECT_TRUE(printed(">>> Model is attempting to reverse surface condition"));
  EXPECT_DOUBLE_EQ(state().spectrum.LAM[4], 4 * 1.0499999523162842);
  EXPECT_EQ(state().spectrum.MU[4], 0.0);
  // A zero at 1, a pole where the added zero sample starts, and the constant of the
  // expansion as a pole at the origin.
  ASSERT_EQ(state().spectrum.NPOLE, 2);
  EXPECT_EQ(state().spectrum.POLE[0], 0.0);
  EXPECT_DOUBLE_EQ(state().spectrum.POLE[1], 4.0);
  EXPECT_DOUBLE_EQ(state().spectrum.ZERO[0], 1.0);
}

TEST_F(RhoPlusReports, NeighbouringFractionsWarnOnTheErrorStream) {
  set_grid({0, 1, 2, 3, 4}, {0.0, 0, 0.5, 0.5, 0});
  ::testing::internal::CaptureStderr();
  rp::POLEZERO();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, ">>> Unusual configuration at xi=   2.000    \n");
  EXPECT_TRUE(printed("    A pole may be missing in the expansion"));
  EXPECT_FALSE(printed_prefix(">>> Unusual"));
}

TEST_F(RhoPlusReports, LayeredModelNeedsPoles) {
  int32_t nlev = 42;
  std::vector<float> model(4, -3.0f);
  rp::CFMODEL(nlev, model.data());
  EXPECT_EQ(nlev, 42);
  EXPECT_EQ(model, std::vector<float>(4, -3.0f));
  EXPECT_TRUE(out_.empty());
}

class RhoPlusMisfit : public RhoPlusReports {
 protected:
  // One datum of rho 100 +- 10 at 1 Hz whose model predicts 110 and phase 0.
  void one_datum(double dphi) {
    auto& d = state().data;
    d.NDATA = 1;
    d.FREQ[0] = 1.0;
    d.RHO[0] = 100.0;
    d.DRHO[0] = 10.0;
    d.PHI[0] = 45.0;
    d.DPHI[0] = dphi;
    const double w = 6.28318508;
    set_grid({0.0, 1.0}, {std::log(110.0 * w / 1.25663706e-06), 0.0});
    state().unit.LUINP = qel::modelling::open_text_output(dir_ / "p.inp");
  }
  std::string table_line() const {
    const auto it = std::find_if(out_.begin(), out_.end(),
                                 [](const std::string& l) { return l.rfind("  1", 0) == 0; });
    return it == out_.end() ? std::string() : *it;
  }
  kestrine::testing::ScratchFolder dir_;
  std::vector<float> data_ = std::vector<float>(9, 0.0f);
};

TEST_F(RhoPlusMisfit, TableLinesAndPrintLevels) {
  struct Case {
    const char* name;
    int32_t iprint;
    bool logrho;
    double dphi;
    std::string piece;  // expected within the datum's line
    bool ln_a;
  };
  const std::vector<Case> cases = {
      {"linear", 0, false, 1.0, "     10.0   1.0", false},
      {"logarithmic", 0, true, 1.0, "     9.5   1.0", false},
      {"phase not fitted", 0, false, 0.0, "    --      0.00     -      -", false},
      {"print level 1", 1, false, 1.0, "     10.0   1.0", true},
      {"silent", -1, false, 1.0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rp::reset_rhoplus_state();
    out_.clear();
    one_datum(c.dphi);
    state().ctl.IPRINT = c.iprint;
    state().ctl.LOGRHO = c.logrho;
    rp::RPMISFIT(1, data_.data());
    qel::modelling::close_text_unit(state().unit.LUINP);
    EXPECT_NEAR(data_[7], 110.0f, 1e-3f);
    EXPECT_EQ(data_[8], c.dphi > 0 ? 0.0f : -1.0E32f);
    const std::string line = table_line();
    if (c.piece.empty()) {
      EXPECT_TRUE(out_.empty());
    } else {
      EXPECT_NE(line.find(c.piece), std::string::npos) << line;
      EXPECT_EQ(line.size(), 3u + 10u + 36u + 30u);
      EXPECT_TRUE(printed(" - norm: missfit divided by data error (as modified by downweights)"));
    }
    EXPECT_EQ(printed_prefix(" ln A: "), c.ln_a);
    const std::string inp = kestrine::testing::file_bytes(dir_ / "p.inp");
    EXPECT_EQ(inp.size(), 81u);
  }
}

}  // namespace
