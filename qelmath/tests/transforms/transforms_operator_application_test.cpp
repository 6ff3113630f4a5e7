// Operators applied to Fourier coefficients: wavenumbers of the wrap-around order,
// normalisation, the block changes of code 208, the zero sum of the field components and
// the radial power spectrum file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_memory.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/operator_application.h"

namespace {

using namespace qel::transforms;

std::vector<float> random_coefficients(int nx, int ny, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  std::vector<float> c(2 * size_t(nx) * size_t(ny));
  for (float& x : c) x = d(gen);
  return c;
}

struct Row {
  double radius, before, after;
};

std::vector<Row> rows_of(const std::vector<std::string>& lines) {
  std::vector<Row> rows;
  for (size_t i = 1; i < lines.size(); ++i) {
    Row r{};
    std::istringstream in(lines[i]);
    in >> r.radius >> r.before >> r.after;
    EXPECT_FALSE(in.fail()) << lines[i];
    rows.push_back(r);
  }
  return rows;
}

TEST(OperatorApplication, WrapAroundWavenumbers) {
  const double u[] = {0.0, -0.25, 0.5, 0.25};
  const double v[] = {0.0, 0.25, -0.5, -0.25};
  for (int32_t j = 1; j <= 4; ++j) {
    EXPECT_EQ(first_axis_wavenumber(j, 4), u[j - 1]) << j;
    EXPECT_EQ(second_axis_wavenumber(j, 4), v[j - 1]) << j;
  }
}

TEST(OperatorApplication, NormaliseWithoutOperatorOnlyDivides) {
  const std::vector<float> in = random_coefficients(4, 4, 3);
  std::vector<float> c = in;
  FFTRSP(1, 4, 4, 4, 110, c.data());
  for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i], in[i] / 16.0f) << i;
}

TEST(OperatorApplication, RowStrideLeavesPaddingAlone) {
  // Rows 6 complex values apart: the two values past each row are not coefficients.
  std::vector<float> c = random_coefficients(6, 4, 5);
  const std::vector<float> in = c;
  FFTRSP(1, 4, 4, 6, 110, c.data());
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 6; ++j) {
      const size_t at = 2 * size_t(i * 6 + j);
      const float want = j < 4 ? in[at] / 16.0f : in[at];
      EXPECT_EQ(c[at], want) << i << "," << j;
    }
  }
}

TEST(OperatorApplication, MixedHorizontalDerivativeLeavesBlockAlongY) {
  FilterParameters& p = filter_parameters();
  p.RPARAM[0] = 1.0f;
  p.DIR_COS = 0.3;
  p.DIR_SIN = 0.7;
  std::vector<float> c = random_coefficients(8, 8, 7);
  FFTRSP(0, 8, 8, 8, 208, c.data());
  EXPECT_EQ(p.DIR_COS, 1.0);
  EXPECT_EQ(p.DIR_SIN, 0.0);
  // d2/dxdy is -(2 pi)^2 u v: at u = -1/8, v = 1/8 the coefficient is scaled by (2pi/8)^2.
  const std::vector<float> in = random_coefficients(8, 8, 7);
  const size_t at = 2 * (1 * 8 + 1);
  const double f = std::pow(2.0 * M_PI / 8.0, 2);
  EXPECT_NEAR(c[at], in[at] * f, 1e-5);
  EXPECT_NEAR(c[at + 1], in[at + 1] * f, 1e-5);
}

TEST(OperatorApplication, FieldComponentsSumToZero) {
  FilterParameters& p = filter_parameters();
  p.FIELD_COS_X = 0.3;
  p.FIELD_COS_Y = 0.5;
  p.FIELD_COS_Z = std::sqrt(1.0 - 0.34);
  for (int32_t code : {312, 313, 314}) {
    std::vector<float> c = random_coefficients(16, 8, unsigned(code));
    FFTRSP(1, 16, 8, 16, code, c.data());
    double re = 0.0, im = 0.0, others_re = 0.0, others_im = 0.0;
    for (size_t i = 0; i < c.size(); i += 2) {
      re += c[i];
      im += c[i + 1];
      if (i > 0) {
        others_re += c[i];
        others_im += c[i + 1];
      }
    }
    EXPECT_NEAR(re, 0.0, 1e-5) << code;
    EXPECT_NEAR(im, 0.0, 1e-5) << code;
    EXPECT_FLOAT_EQ(c[0], float(-others_re)) << code;
    EXPECT_FLOAT_EQ(c[1], float(-others_im)) << code;
    EXPECT_NE(others_re, 0.0) << "the operator left coefficients";
  }
}

TEST(OperatorApplication, PowerSpectrumFileNames) {
  struct Case {
    const char* prefix;
    int32_t prefix_len;
    const char* name;
    int32_t name_len;
    std::string want;
  };
  const Case cases[] = {
      {"/t/rtp_power", 0, "RTP", 3, "power_fft.dat"},
      {"/t/rtp_power", 12, "RTP", 3, "/t/rtp_power_RTP.dat"},
      {"/t/rtp_power and more", 12, "RTPX", 3, "/t/rtp_power_RTP.dat"},
      {"     ", 5, "RTP", 3, "power_fft.dat"},
      {"/t/p", 4, "RTP", -2, "/t/p_.dat"},
      {"/t/p", -1, "RTP", 3, "power_fft.dat"},
  };
  FilterParameters& p = filter_parameters();
  for (const Case& c : cases) {
    p.SPECTRUM_PREFIX = c.prefix;
    p.SPECTRUM_PREFIX_LEN = c.prefix_len;
    p.FILTER_NAME = c.name;
    p.FILTER_NAME_LEN = c.name_len;
    EXPECT_EQ(power_spectrum_file_name(), c.want) << c.prefix << " " << c.prefix_len;
  }
}

TEST(OperatorApplication, PowerSpectrumFile) {
  kestrine::testing::ScratchFolder dir(true);
  FilterParameters& p = filter_parameters();
  p.POWER_SPECTRUM_ON = 1;
  p.CELL_DX = 25.0;
  p.RPARAM[0] = 1.0f;  // continuation one cell up
  p.SPECTRUM_PREFIX_LEN = 0;
  // Power 1 at k = 0.25 (four coefficients in bin 128), a constant term that the file
  // leaves out, and the corner (0.5, -0.5) that lies in no bin.
  std::vector<float> c(2 * 16, 0.0f);
  for (const int at : {1, 3, 4, 12}) c[2 * at] = 1.0f;
  c[0] = 100.0f;
  c[2 * (2 * 4 + 2)] = 50.0f;
  FFTRSP(0, 4, 4, 4, 101, c.data());

  const std::vector<std::string> lines = kestrine::testing::file_lines(dir / "power_fft.dat");
  ASSERT_EQ(lines.size(), 256u);
  EXPECT_EQ(lines[0], "Radius      Power       Transformed");
  const std::vector<Row> rows = rows_of(lines);
  const double after = std::exp(-2.0 * M_PI * 0.25) * std::exp(-2.0 * M_PI * 0.25);
  for (int b = 0; b < 255; ++b) {
    SCOPED_TRACE(b);
    EXPECT_DOUBLE_EQ(rows[b].radius, b * 25.0);
    const double w = b == 128 ? 0.5 : (b == 127 || b == 129) ? 0.25 : 0.0;
    EXPECT_NEAR(rows[b].before, w, 1e-6);
    EXPECT_NEAR(rows[b].after, w * after, 1e-6);
  }
  EXPECT_EQ(lines[1], "  0.00000      0.00000      0.00000    ");

  // Written again on every call, replacing the file; nothing without the switch.
  FFTRSP(0, 4, 4, 4, 110, c.data());
  EXPECT_EQ(kestrine::testing::file_lines(dir / "power_fft.dat").size(), 256u);
  std::filesystem::remove(dir / "power_fft.dat");
  p.POWER_SPECTRUM_ON = 0;
  FFTRSP(0, 4, 4, 4, 110, c.data());
  EXPECT_FALSE(std::filesystem::exists(dir / "power_fft.dat"));
}

TEST(OperatorApplication, NamedSpectrumFileBesideTheOutput) {
  kestrine::testing::ScratchFolder dir;
  FilterParameters& p = filter_parameters();
  p.POWER_SPECTRUM_ON = 1;
  p.SPECTRUM_PREFIX = (dir / "rtp_power").string();
  p.SPECTRUM_PREFIX_LEN = int32_t(p.SPECTRUM_PREFIX.size());
  p.FILTER_NAME = "RTP";
  p.FILTER_NAME_LEN = 3;
  std::vector<float> c = random_coefficients(8, 8, 11);
  FFTRSP(1, 8, 8, 8, 110, c.data());
  const auto lines = kestrine::testing::file_lines(dir / "rtp_power_RTP.dat");
  ASSERT_EQ(lines.size(), 256u);
  const Row first = rows_of(lines).front();
  EXPECT_EQ(first.radius, 0.0);
  EXPECT_EQ(first.before, 0.0);
  EXPECT_EQ(first.after, 0.0);
}

// An even operator's factors, evaluated once for the four coefficients (+-u, +-v) that
// share them, give the coefficients and the power spectrum of the operator applied to
// each coefficient (as without the memory for the factors) bit for bit: for powers of two
// and other sizes, up and down, and normalised or not.
TEST(OperatorApplication, EvenOperatorFactorsAreThoseOfEachCoefficient) {
  kestrine::testing::ScratchFolder dir(true);
  FilterParameters& p = filter_parameters();
  p.POWER_SPECTRUM_ON = 1;
  p.SPECTRUM_PREFIX_LEN = 0;
  p.CELL_DX = 10.0;
  struct Case {
    int32_t nx, ny, code, normalise;
    float distance;  // cells, up
  };
  const Case cases[] = {{64, 32, 101, 1, 3.0f},
                        {64, 32, 101, 0, -2.0f},
                        {48, 40, 101, 1, 1.5f},
                        {45, 27, 101, 1, 2.0f},
                        {32, 64, 114, 1, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny) + " code " +
                 std::to_string(c.code));
    p.RPARAM[0] = c.distance;
    std::vector<float> each = random_coefficients(c.nx, c.ny, 17), once = each;
    {
      qel::set_work_memory_budget(0);  // no room for the factors
      FFTRSP(c.normalise, c.nx, c.ny, c.nx, c.code, each.data());
      qel::set_work_memory_budget(-1);
    }
    const std::string spectrum_each = kestrine::testing::file_bytes(dir / "power_fft.dat");
    FFTRSP(c.normalise, c.nx, c.ny, c.nx, c.code, once.data());
    EXPECT_EQ(std::memcmp(each.data(), once.data(), each.size() * sizeof(float)), 0);
    EXPECT_EQ(kestrine::testing::file_bytes(dir / "power_fft.dat"), spectrum_each);
  }
  p.POWER_SPECTRUM_ON = 0;
}

TEST(OperatorApplication, SpectralShapingKeepsLowWavenumbers) {
  FilterParameters& p = filter_parameters();
  p.POWER_SPECTRUM_ON = 0;
  p.RPARAM[0] = -1.0f;
  std::vector<float> c = random_coefficients(32, 32, 13);
  const std::vector<float> in = c;
  FFTRSP(0, 32, 32, 32, -101, c.data());
  // The constant term keeps all, the Nyquist corner (k > 0.5) nothing, and the factor
  // falls with the wavenumber.
  EXPECT_EQ(c[0], in[0]);
  const size_t corner = 2 * (16 * 32 + 16);
  EXPECT_EQ(c[corner], 0.0f);
  const double low = c[2 * 1] / in[2 * 1], high = c[2 * 12] / in[2 * 12];
  EXPECT_GT(low, high);
  EXPECT_LE(low, 1.0);
  EXPECT_GT(high, 0.0);
}

}  // namespace
