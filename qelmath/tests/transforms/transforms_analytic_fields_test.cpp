// Wavenumber transforms checked against fields known in closed form: a point mass and
// an induced dipole on a periodic 256 x 256 grid of unit cells (x east, y north, z
// down), rows handed to the FFT from the north, forward FFT, operator, inverse FFT.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "transforms/design/filter_parameters.h"
#include "transforms/design/filter_setup.h"
#include "transforms/design/operator_application.h"
#include "transforms/fft/fft_plans.h"

// Its own namespace: the field helpers here share names with the point-mass helpers.
namespace {
namespace analytic_fields {

using namespace qel::transforms;

constexpr int kFieldN = 256;
constexpr double kSourceDepth = 8.0;
constexpr double kPi = 3.141592653589793;

using Field = std::function<double(double x, double y)>;

struct Vec {
  double x, y, z;
};

Vec unit(double incl_deg, double decl_deg) {
  const double i = incl_deg * kPi / 180.0, d = decl_deg * kPi / 180.0;
  return {std::cos(i) * std::sin(d), std::cos(i) * std::cos(d), std::sin(i)};
}

double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Position on the grid of column c and FFT row r (row 0 the northernmost).
double x_of(int c) { return c - kFieldN / 2; }
double y_of(int r) { return kFieldN / 2 - 1 - r; }

// Vertical attraction (down) of a unit point mass at depth `depth` below the plane.
Field gravity(double depth) {
  return
      [depth](double x, double y) { return depth / std::pow(x * x + y * y + depth * depth, 1.5); };
}

// Field of a dipole along `m` at depth kSourceDepth, seen at (x, y, 0).
Vec dipole_field(Vec m, double x, double y) {
  const Vec r{x, y, -kSourceDepth};
  const double d = std::sqrt(dot(r, r));
  const Vec rh{r.x / d, r.y / d, r.z / d};
  const double mr = dot(m, rh);
  const double d3 = d * d * d;
  return {(3 * mr * rh.x - m.x) / d3, (3 * mr * rh.y - m.y) / d3, (3 * mr * rh.z - m.z) / d3};
}

// Total-field anomaly of a dipole induced by the field `f`.
Field total_field(Vec f) {
  return [f](double x, double y) { return dot(f, dipole_field(f, x, y)); };
}

std::vector<float> sample(const Field& f) {
  std::vector<float> a(2 * kFieldN * kFieldN, 0.0f);
  for (int r = 0; r < kFieldN; ++r) {
    for (int c = 0; c < kFieldN; ++c)
      a[2 * (r * kFieldN + c)] = static_cast<float>(f(x_of(c), y_of(r)));
  }
  return a;
}

// Forward FFT, the operator of `code` on the block as it stands, inverse FFT.
std::vector<float> transform(std::vector<float> a, int32_t code) {
  const int32_t nn[2] = {kFieldN, kFieldN};
  fourn(a.data(), 2, nn, +1);
  FFTRSP(1, kFieldN, kFieldN, kFieldN, code, a.data());
  fourn(a.data(), 2, nn, -1);
  return a;
}

// Largest difference from the expected field on the centre half, relative to the
// expected field's largest magnitude there.
double relative_error(const std::vector<float>& got, const Field& want) {
  double worst = 0.0, peak = 0.0;
  for (int r = kFieldN / 4; r < 3 * kFieldN / 4; ++r) {
    for (int c = kFieldN / 4; c < 3 * kFieldN / 4; ++c) {
      const double w = want(x_of(c), y_of(r));
      peak = std::max(peak, std::fabs(w));
      worst = std::max(worst, std::fabs(got[2 * (r * kFieldN + c)] - w));
    }
  }
  return worst / peak;
}

void set_up(int32_t code, std::array<float, 8> rp, std::array<int32_t, 3> ip = {}) {
  int32_t status = 0;
  SET_FILTER_PARAMETERS(code, 0, 0, 1, 0.0f, 0.0f, 0.0f, ip, rp, 1.0, 1.0, status);
  ASSERT_EQ(status, 0);
}

class AnalyticFields : public ::testing::Test {
 protected:
  void SetUp() override { set_fft_planning_estimate(true); }
};

TEST_F(AnalyticFields, PointMassAndDipoleTransforms) {
  const double s = kSourceDepth;
  struct Case {
    const char* what;
    int32_t code;
    std::array<float, 8> rp;
    Field input, want;
  };
  const Vec f45 = unit(45, 30), fm50 = unit(-50, 25), pole{0, 0, 1};
  const Case cases[] = {
      {"upward continuation by 4 cells", 101, {4}, gravity(s), gravity(s + 4)},
      {"vertical derivative",
       102,
       {1},
       gravity(s),
       [s](double x, double y) {
         const double r2 = x * x + y * y;
         return (2 * s * s - r2) / std::pow(r2 + s * s, 2.5);
       }},
      {"x derivative",
       204,
       {1, 90},
       gravity(s),
       [s](double x, double y) { return -3 * s * x / std::pow(x * x + y * y + s * s, 2.5); }},
      {"y derivative",
       204,
       {1, 0},
       gravity(s),
       [s](double x, double y) { return -3 * s * y / std::pow(x * x + y * y + s * s, 2.5); }},
      {"reduction to the pole at (45, 30)",
       201,
       {30, 45, 30, 45},
       total_field(f45),
       total_field(pole)},
      {"reduction to the pole at (-50, 25)",
       201,
       {25, -50, 25, -50},
       total_field(fm50),
       total_field(pole)},
  };
  for (const Case& c : cases) {
    set_up(c.code, c.rp);
    const double e = relative_error(transform(sample(c.input), c.code), c.want);
    EXPECT_LE(e, 1e-3) << c.what;
  }
}

TEST_F(AnalyticFields, SecondOrderIntegralThenDerivativeReturnsTheInput) {
  // A field without a constant term, so the integral is defined at k = 0.
  const Field in = [](double x, double y) {
    return std::sin(2 * kPi * 5 * x / kFieldN) * std::cos(2 * kPi * 3 * y / kFieldN) +
           0.5 * std::cos(2 * kPi * 17 * (x + y) / kFieldN);
  };
  set_up(111, {2});
  std::vector<float> a = transform(sample(in), 111);
  set_up(102, {2});
  a = transform(a, 102);
  EXPECT_LE(relative_error(a, in), 1e-4);
}

TEST_F(AnalyticFields, FieldComponentsGiveTheInducedFieldMagnitude) {
  struct Direction {
    float incl, decl;
  };
  for (const Direction d : {Direction{-50, 25}, Direction{60, -10}}) {
    set_up(212, {d.decl, d.incl, d.decl, d.incl});
    const Vec f = unit(d.incl, d.decl);
    const std::vector<float> t = sample(total_field(f));
    const std::vector<float> tx = transform(t, 312), ty = transform(t, 313), tz = transform(t, 314);
    std::vector<float> magnitude(t.size(), 0.0f);
    for (size_t i = 0; i < t.size(); i += 2) {
      magnitude[i] = std::sqrt(tx[i] * tx[i] + ty[i] * ty[i] + tz[i] * tz[i]);
    }
    const Field want = [f](double x, double y) {
      const Vec b = dipole_field(f, x, y);
      return std::sqrt(dot(b, b));
    };
    EXPECT_LE(relative_error(magnitude, want), 1e-3) << f.z;
    // Tx and Ty are minus the east and north components.
    const Field east = [f](double x, double y) { return -dipole_field(f, x, y).x; };
    EXPECT_LE(relative_error(tx, east), 1e-3) << f.z;
  }
}

}  // namespace analytic_fields
}  // namespace
