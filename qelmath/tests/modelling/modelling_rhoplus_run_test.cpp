#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "modelling/rhoplus/rhoplus_run.h"
#include "qelmath/qel_rhoplus.h"
#include "../support/rhoplus_soundings.h"
#include "../support/rhoplus_test_support.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

using rhoplus_testing::Complex;
using rhoplus_testing::Datum;
using rhoplus_testing::has_line;
using rhoplus_testing::kMu0;
using rhoplus_testing::sounding;
using rhoplus_testing::table;
using rhoplus_testing::two_layer;

struct RunResult {
  int32_t status = 99, nlev = -5;
  float chisq = -1, chiref = -1;
  std::vector<float> model = std::vector<float>(2 * 203, -7.0f);
};

class RhoPlusRun : public rhoplus_testing::RhoPlusTest {
 protected:
  RunResult run(std::vector<float>& data, const std::string& root = "run7", int32_t ibase = 0,
                int32_t nbound = 0, int32_t ndata = -1) {
    RunResult r;
    const std::string dir = dir_.path().string() + "/";
    if (ndata < 0) ndata = static_cast<int32_t>(data.size() / 9);
    RHOPLUS(dir.data(), static_cast<int32_t>(dir.size()), root.data(),
            static_cast<int32_t>(root.size()), &nbound, &ndata, data.data(), &ibase, &r.nlev,
            r.model.data(), &r.chisq, &r.chiref, &r.status);
    return r;
  }
  std::vector<std::string> report(const std::string& name = "run7") {
    return kestrine::testing::file_lines(dir_ / (name + ".out"));
  }
  kestrine::testing::ScratchFolder dir_;
};

TEST_F(RhoPlusRun, EarlyFailuresWriteNoFile) {
  std::vector<float> data = table(two_layer());
  std::vector<float> many(9 * 102, 1.0f);
  struct Case {
    const char* name;
    std::string root;
    std::vector<float>* data;
    int32_t ndata;
    int32_t status;
  };
  const std::vector<Case> cases = {
      {"blank root", "    ", &data, 20, -1001},
      {"no data", "run7", &data, 0, -1001},
      {"more data than the state holds", "run7", &many, 102, -1028},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(*c.data, c.root, 0, 0, c.ndata).status, c.status);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  }
}

TEST_F(RhoPlusRun, DataChecksAfterTheListing) {
  struct Case {
    const char* name;
    std::vector<Datum> data;
    int32_t status;
    std::string last_line;
  };
  const std::vector<Case> cases = {
      {"repeated frequency",
       {{1, 10, 1, 45, 1}, {10, 10, 1, 45, 1}, {10, 10, 1, 45, 1}},
       -1006,
       "Frequencies in input not monotonic at n=    3"},
      {"no usable rho", {{100, 0, 1, 45, 1}, {10, -5, 1, 45, 1}}, -1009, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> data = table(c.data);
    EXPECT_EQ(run(data).status, c.status);
    const auto out = report();
    ASSERT_GE(out.size(), 4u + c.data.size());
    EXPECT_EQ(out[0], " Rho+ 2.0 18-05-97");
    EXPECT_EQ(out[2], "Data to be inverted ");
    if (!c.last_line.empty()) {
      EXPECT_EQ(out.back(), c.last_line);
    }
    EXPECT_FALSE(has_line(out, "All requested rho+ computations finished"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "run7.inp"));
    // Both files were closed: they can be removed and written again at once.
    std::filesystem::remove(dir_ / "run7.out");
    std::filesystem::remove(dir_ / "run7.inp");
  }
  // Decreasing frequencies are as good as increasing ones.
  std::vector<float> falling = table({{100, 10, 1, 45, 1}, {10, 10, 1, 45, 1}, {1, 10, 1, 45, 1}});
  EXPECT_NE(run(falling).status, -1006);
}

TEST_F(RhoPlusRun, DataListingForms) {
  std::vector<Datum> data = two_layer(6);
  data[1].rho = -100.0;  // rho not fitted, phase still is
  data[2].rho_err = 0.0;
  data[3].rho = -100.0;
  data[3].rho_err = 0.0;
  std::vector<float> t = table(data);
  const RunResult r = run(t);
  ASSERT_EQ(r.status, 0);
  const auto out = report();
  EXPECT_EQ(out[3],
            "    Freq (Hz) rho(ohm-m)  rhoerr    lg10rho lg10err phi(deg)  err   downweight");
  auto fields = [&](int k) { return out[4 + k]; };
  EXPECT_EQ(fields(1).substr(0, 25), "  2 1.585E-02  -100.0    ");
  EXPECT_NE(fields(1).find("  ------------"), std::string::npos);
  EXPECT_NE(fields(2).find("  0.000    "), std::string::npos);
  EXPECT_NE(fields(2).find("  0.000   "), std::string::npos);
  EXPECT_NE(fields(3).find("  0.000      ------------"), std::string::npos);
  EXPECT_EQ(fields(3).substr(fields(3).size() - 12), "  0.00  1.00");  // downweights after checks
  EXPECT_EQ(fields(0).substr(fields(0).size() - 12), "  1.00  1.00");
  // Not fitted: no prediction in the table, "--" in the misfit listing, 0 in the file.
  EXPECT_EQ(t[9 * 1 + 7], -1.0E32f);
  EXPECT_NE(t[9 * 1 + 8], -1.0E32f);
  EXPECT_EQ(t[9 * 2 + 7], -1.0E32f);
  const auto inp = kestrine::testing::file_lines(dir_ / "run7.inp");
  ASSERT_EQ(inp.size(), 6u);
  EXPECT_EQ(inp[1].substr(16, 16), "    0.000000    ");
}

TEST_F(RhoPlusRun, SyntheticTwoLayerSoundingIsFitted) {
  std::filesystem::path existing = dir_ / "run7.inp";
  std::ofstream(existing) << "stale line that must go\n";
  std::vector<float> data = table(two_layer());
  const RunResult r = run(data, "run7 extra words");
  ASSERT_EQ(r.status, 0);
  EXPECT_GE(r.chisq, 0.0f);
  EXPECT_LT(r.chisq, 1.0f);
  EXPECT_LE(r.chiref, r.chisq * 1.001f + 1e-6f);
  for (int i = 0; i < 20; ++i) {
    const float* d = &data[9 * i];
    EXPECT_NEAR(d[7], d[1], d[2]) << i;
    EXPECT_NEAR(d[8], d[3], d[4]) << i;
  }
  const auto out = report();
  EXPECT_EQ(out.front(), " Rho+ 2.0 18-05-97");
  EXPECT_EQ(out.back(), "All requested rho+ computations finished");
  const auto it = std::find_if(out.begin(), out.end(), [](const std::string& l) {
    return l.rfind("Report: Chisq:", 0) == 0;
  });
  ASSERT_NE(it, out.end());
  EXPECT_EQ(it->size(), 14u + 11u);
  EXPECT_TRUE(has_line(out, "            Table of misfits between data and model predictions"));
  EXPECT_FALSE(std::any_of(out.begin(), out.end(),
                           [](const std::string& l) { return l.rfind(" ln A: ", 0) == 0; }));
  const auto inp = kestrine::testing::file_lines(existing);
  ASSERT_EQ(inp.size(), 20u);
  EXPECT_EQ(inp[0].size(), 80u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "run7 extra words.out"));
  EXPECT_GE(r.nlev, 1);
}

TEST_F(RhoPlusRun, FullStateOfData) {
  std::vector<float> data = table(two_layer(101));
  const RunResult r = run(data);
  ASSERT_EQ(r.status, 0);
  EXPECT_LT(r.chisq, 1.0f);
  EXPECT_EQ(report().back(), "All requested rho+ computations finished");
}

TEST_F(RhoPlusRun, ThinSheetOverAPerfectConductor) {
  const double tau = 10.0, h = 1000.0;
  auto z = [&](double f) {
    const Complex iwmh(0.0, 2.0 * M_PI * f * kMu0 * h);
    return iwmh / (1.0 + iwmh * tau);
  };
  std::vector<float> data = table(sounding(z, 20, 1e-3, 1e3));
  const RunResult r = run(data);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.nlev, 2);
  EXPECT_NEAR(r.model[0], 0.0, 0.05);
  EXPECT_NEAR(r.model[1], tau, 0.05 * tau);
  EXPECT_NEAR(r.model[2], h / 1000.0, 0.05);
  EXPECT_EQ(r.model[3], -1.0f);
  EXPECT_TRUE(has_line(report(), " Model terminates with a perfect conductor"));
}

TEST_F(RhoPlusRun, InsulatingTermination) {
  // Two sheets, 10 S at the surface and 20 S at 1 km, over an insulator.
  auto z = [](double f) {
    const Complex iwmh(0.0, 2.0 * M_PI * f * kMu0 * 1000.0);
    return 1.0 / (10.0 + 1.0 / (1.0 / 20.0 + iwmh));
  };
  std::vector<float> data = table(sounding(z, 20, 1e-3, 1e3));
  const RunResult r = run(data, "ins", 1);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(qel::rhoplus::rhoplus_state().base.BASEWORD, "ins       ");
  EXPECT_TRUE(has_line(report("ins"), " Model terminates with an insulator"));
}

TEST_F(RhoPlusRun, FolderIsUsedAsGiven) {
  std::vector<float> data = table(two_layer(8));
  std::filesystem::create_directory(dir_ / "out");
  const std::string dir = (dir_ / "out").string() + "/";
  const std::string prefix = (dir_ / "out").string();  // no separator: a name prefix
  for (const std::string& d : {dir, prefix}) {
    RunResult r;
    int32_t nbound = 0, ndata = 8, ibase = 0;
    RHOPLUS(d.data(), static_cast<int32_t>(d.size()), "x", 1, &nbound, &ndata, data.data(), &ibase,
            &r.nlev, r.model.data(), &r.chisq, &r.chiref, &r.status);
    EXPECT_EQ(r.status, 0);
  }
  EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / "x.out"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / "x.inp"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "outx.out"));
}

}  // namespace
