// The transform set-up: statuses, the lines it writes to the transform log, the values it
// leaves in the filter parameter block, and the magnetic direction cosines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/free_filter_codes.h"
#include "support/file_bytes.h"
#include "gridio/text/unit_io.h"
#include "support/scratch_folder.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/filter_setup.h"

namespace {

using namespace qel::transforms;

struct Args {
  int32_t code = 100;
  int32_t window = 0;
  int32_t mode = 1;
  float hf = 0.0f, lf = 0.0f, azimuth = 0.0f;
  std::array<int32_t, 3> ip{};
  std::array<float, 8> rp{};
  double dx = 1.0, dy = 1.0;
};

struct SetupRun {
  int32_t status = 0;
  std::vector<std::string> lines;
};

SetupRun run_setup(const Args& a) {
  kestrine::testing::ScratchFolder dir;
  const auto log = dir / "transform.log";
  FilterParameters& p = filter_parameters();
  p.LOG_HANDLE = qel::modelling::open_text_output(log);
  SetupRun r;
  SET_FILTER_PARAMETERS(a.code, a.window, 0, a.mode, a.hf, a.lf, a.azimuth, a.ip, a.rp, a.dx, a.dy,
                        r.status);
  qel::modelling::close_text_unit(p.LOG_HANDLE);
  p.LOG_HANDLE = 0;
  std::istringstream in(kestrine::testing::file_bytes(log));
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  return r;
}

Args code(int32_t c) {
  Args a;
  a.code = c;
  return a;
}

// The set-up's refusal of a code, its number in six characters.
std::string invalid_index_line(int32_t c) {
  const std::string number = std::to_string(c);
  return "Filter Index is invalid: " + std::string(6 - number.size(), ' ') + number;
}

TEST(FilterSetup, StatusesAndLogLines) {
  struct Case {
    const char* what;
    std::function<Args()> args;
    int32_t status;
    std::vector<std::string> lines;  // the whole log, or empty to check only `first`
    std::vector<std::string> first;  // leading lines
  };
  const Case cases[] = {
      {"code 99", [] { return code(99); }, -2001, {"Filter Index is invalid:     99"}, {}},
      {"a free code beyond the open range",
       [] { return code(free_filter_codes::free_code_beyond_open_range()); },
       -2001,
       {invalid_index_line(free_filter_codes::free_code_beyond_open_range())},
       {}},
      {"code 217 passes", [] { return code(217); }, 0, {}, {"App susc:"}},
      {"a free code of the open range: the magnetic lines only",
       [] {
         Args a = code(free_filter_codes::free_real_code());
         a.rp = {10, 60, 0, 0};
         return a;
       },
       0,
       {"Incl, Dec:   60.0  10.0", "Remanent Incl, Dec:    0.0   0.0", "Stabilization Applied: No"},
       {}},
      {"code 101 distance as passed",
       [] {
         Args a = code(101);
         a.rp[0] = 100;
         a.dx = 25;
         return a;
       },
       0,
       {"Continuation:", "Distance:   100.0000"},
       {}},
      {"code 108 window too wide for its field",
       [] {
         Args a = code(108);
         a.window = 128;
         a.ip[0] = 4;
         return a;
       },
       0,
       {"Log spectral slope: ", "Window width: **", "Window step:  4"},
       {}},
      {"code 206 order 0",
       [] {
         Args a = code(206);
         a.rp = {0, 90};
         return a;
       },
       -2204,
       {"Derivative Order is invalid:       0.00", "grad d2dxdz: ", "Order:       0.00",
        "Direction:      90.00", "Grid azim:       0.00"},
       {}},
      {"code 205 order 0 has no check",
       [] { return code(205); },
       0,
       {"Order:       0.00", "Direction:       0.00", "Grid azim:       0.00"},
       {}},
      {"code 109 option 0",
       [] { return code(109); },
       0,
       {"Theta map     ", "Calculated using mag derivative components", "HF:     0.0000"},
       {}},
      {"code 109 option 1 from the field",
       [] {
         Args a = code(109);
         a.ip = {0, 1, 1};
         a.rp = {5, -45};
         return a;
       },
       0,
       {"Tilt map      ", "Calculated using mag field components", "Incl, Dec:  -45.0   5.0",
        "HF:     0.0000"},
       {}},
      {"code 109 option 2",
       [] {
         Args a = code(109);
         a.ip[1] = 2;
         return a;
       },
       0,
       {},
       {"TDX map     "}},
      {"high-frequency line only inside (0, 1]",
       [] {
         Args a = code(110);
         a.hf = 0.5f;
         return a;
       },
       0,
       {"Magnitude of horizontal gradient: ", "High Frequency Cutoff:     0.5000"},
       {}},
      {"code 108 step 0",
       [] {
         Args a = code(108);
         a.window = 64;
         return a;
       },
       kFilterParameterInvalid,
       {},
       {"Log spectral slope: "}},
      {"code 108 window 8",
       [] {
         Args a = code(108);
         a.window = 8;
         a.ip[0] = 1;
         return a;
       },
       kFilterParameterInvalid,
       {},
       {}},
      {"code 108 window 1024",
       [] {
         Args a = code(108);
         a.window = 1024;
         a.ip[0] = 1;
         return a;
       },
       kFilterParameterInvalid,
       {},
       {}},
      {"code 108 window 512 step 1",
       [] {
         Args a = code(108);
         a.window = 512;
         a.ip[0] = 1;
         return a;
       },
       0,
       {},
       {}},
      {"code 114 increment 0",
       [] {
         Args a = code(114);
         a.rp = {0, 100, 0};
         return a;
       },
       kFilterParameterInvalid,
       {},
       {"Multilayer Continuation: "}},
      {"code 114 end at the start",
       [] {
         Args a = code(114);
         a.rp = {50, 50, 10};
         return a;
       },
       kFilterParameterInvalid,
       {},
       {}},
      {"code 114 rising levels",
       [] {
         Args a = code(114);
         a.rp = {0, 100, 10};
         return a;
       },
       0,
       {},
       {}},
  };
  for (const Case& c : cases) {
    const SetupRun r = run_setup(c.args());
    EXPECT_EQ(r.status, c.status) << c.what;
    if (!c.lines.empty()) {
      EXPECT_EQ(r.lines, c.lines) << c.what;
    }
    for (size_t i = 0; i < c.first.size(); ++i) {
      ASSERT_LT(i, r.lines.size()) << c.what;
      EXPECT_EQ(r.lines[i], c.first[i]) << c.what;
    }
  }
}

TEST(FilterSetup, BlockAfterSetup) {
  struct Case {
    const char* what;
    std::function<Args()> args;
    std::function<void(const FilterParameters&)> check;
  };
  const Case cases[] = {
      {"dy 0 gives a unit cell ratio",
       [] {
         Args a = code(100);
         a.dx = 25;
         a.dy = 0;
         return a;
       },
       [](const FilterParameters& p) { EXPECT_EQ(p.CELL_RATIO, 1.0); }},
      {"distance in cells",
       [] {
         Args a = code(101);
         a.rp[0] = 100;
         a.dx = 25;
         return a;
       },
       [](const FilterParameters& p) {
         EXPECT_EQ(p.RPARAM[0], 4.0f);
         EXPECT_EQ(p.FILTER_NAME, "Continuation");
         EXPECT_EQ(p.FILTER_NAME_LEN, 12);
       }},
      {"a free code keeps the name", [] { return code(free_filter_codes::free_real_code()); },
       [](const FilterParameters& p) { EXPECT_EQ(p.FILTER_NAME, "RTP"); }},
      {"code 109 option 0 is the theta map", [] { return code(109); },
       [](const FilterParameters& p) { EXPECT_EQ(p.FILTER_NAME, "ThetaMap"); }},
      {"code 109 option 1 is the tilt map",
       [] {
         Args a = code(109);
         a.ip[1] = 1;
         return a;
       },
       [](const FilterParameters& p) { EXPECT_EQ(p.FILTER_NAME, "TiltMap"); }},
      {"code 109 option 2",
       [] {
         Args a = code(109);
         a.ip[1] = 2;
         return a;
       },
       [](const FilterParameters& p) { EXPECT_EQ(p.FILTER_NAME, "TDXMap"); }},
      {"derivative direction relative to the grid azimuth",
       [] {
         Args a = code(204);
         a.rp = {1, 120};
         a.azimuth = 30;
         return a;
       },
       [](const FilterParameters& p) {
         EXPECT_NEAR(p.DIR_COS, 0.0, 1e-12);
         EXPECT_NEAR(p.DIR_SIN, 1.0, 1e-12);
       }},
  };
  for (const Case& c : cases) {
    filter_parameters().FILTER_NAME = "RTP";
    run_setup(c.args());
    SCOPED_TRACE(c.what);
    c.check(filter_parameters());
  }
}

TEST(FilterSetup, AzimuthsAreNormalised) {
  struct Case {
    int32_t code;
    int32_t mode;
    float azimuth;
    float stored;
    const char* logged;
  };
  const Case cases[] = {
      {115, 1, -30.0f, -30.0f, "Azim:  -30.0"},  {115, 1, 400.0f, 40.0f, "Azim:  400.0"},
      {115, 1, 135.0f, -45.0f, "Azim:  135.0"},  {211, 1, -30.0f, 330.0f, "Azim:  330.0"},
      {211, 1, -400.0f, -40.0f, "Azim:  -40.0"},
  };
  for (const Case& c : cases) {
    Args a = code(c.code);
    a.mode = c.mode;
    a.azimuth = c.azimuth;
    a.rp = {10, 2, 0};
    const SetupRun r = run_setup(a);
    EXPECT_FLOAT_EQ(filter_parameters().AZIMUTH, c.stored) << c.code << " " << c.azimuth;
    ASSERT_GE(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[1], c.logged) << c.code << " " << c.azimuth;
  }
}

TEST(FilterSetup, StrikeFilterRollOff) {
  struct Case {
    int32_t mode;
    float roll_off;
    float stored;
  };
  for (const Case& c : {Case{1, 0.2f, 1.0f}, Case{1, 8.0f, 5.0f}, Case{-1, -3.0f, 3.0f}}) {
    Args a = code(115);
    a.mode = c.mode;
    a.rp = {10, c.roll_off, 50};
    a.dx = 25;
    run_setup(a);
    EXPECT_EQ(filter_parameters().RPARAM[1], c.stored) << c.roll_off;
    EXPECT_EQ(filter_parameters().RPARAM[2], 2.0f) << "crossline width in cells";
  }
  // Convolution mode carries the direction of the normalised azimuth instead.
  Args a = code(115);
  a.mode = 0;
  a.azimuth = 120;
  run_setup(a);
  EXPECT_NEAR(filter_parameters().RPARAM[1], std::cos(-60.0 * M_PI / 180.0), 1e-6);
  EXPECT_NEAR(filter_parameters().RPARAM[2], std::sin(-60.0 * M_PI / 180.0), 1e-6);
}

TEST(FilterSetup, MagneticDirections) {
  struct Case {
    float incl, decl;
    double cos_x, cos_y, cos_z;
  };
  const double c03 = std::cos(-0.3 * M_PI / 180.0);
  const Case cases[] = {
      {0.0f, 0.0f, 0.0, 1.0, 0.01},
      {-0.3f, 90.0f, c03, 0.0, -0.01},
      {90.0f, 0.0f, 0.0, 6.1e-17, 1.0},
      {-50.0f, 25.0f, std::cos(-50 * M_PI / 180) * std::sin(25 * M_PI / 180),
       std::cos(-50 * M_PI / 180) * std::cos(25 * M_PI / 180), std::sin(-50 * M_PI / 180)},
  };
  for (const Case& c : cases) {
    FilterParameters& p = filter_parameters();
    p.RPARAM = {c.decl, c.incl, c.decl, c.incl};
    SET_MAGNETIC_DIRECTIONS();
    SCOPED_TRACE(c.incl);
    EXPECT_NEAR(p.FIELD_COS_X, c.cos_x, 1e-7);
    EXPECT_NEAR(p.FIELD_COS_Y, c.cos_y, 1e-7);
    EXPECT_NEAR(p.FIELD_COS_Z, c.cos_z, 1e-7);
    EXPECT_NEAR(p.MAG_COS_Z, c.cos_z, 1e-7);
    EXPECT_DOUBLE_EQ(p.FIELD_MAG_COS_Z, p.FIELD_COS_Z * p.MAG_COS_Z);
    EXPECT_DOUBLE_EQ(p.FIELD_COS_Z2, p.FIELD_COS_Z * p.FIELD_COS_Z);
  }
}

}  // namespace
