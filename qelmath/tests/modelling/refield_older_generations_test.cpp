// The eleventh and twelfth generations against the sample outputs that NOAA's geomag
// program ships, computed with those generations' coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../support/reference_files.h"
#include "modelling/fieldmodels/igrf_synthesis.h"
#include "support/test_data.h"

using namespace qel::fieldmodels;
using namespace qel::reference_files;

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// "2014.5" or "2013,10,7". That program counts the given day itself as gone.
double sample_date(const std::string& text) {
  const size_t c1 = text.find(',');
  if (c1 == std::string::npos) return number(text);
  const size_t c2 = text.find(',', c1 + 1);
  return decimal_year(static_cast<int>(number(text.substr(0, c1))),
                      static_cast<int>(number(text.substr(c1 + 1, c2 - c1 - 1))),
                      static_cast<int>(number(text.substr(c2 + 1))) + 1);
}

// "70.3" or "-70,18,0" (degrees, minutes, seconds; a field may be empty).
double sample_angle(const std::string& text) {
  if (text.find(',') == std::string::npos) return number(text);
  std::vector<std::string> parts(3);
  size_t k = 0;
  for (char ch : text) {
    if (ch == ',')
      ++k;
    else if (k < 3)
      parts[k] += ch;
  }
  const bool negative = !parts[0].empty() && parts[0][0] == '-';
  double v = 0.0, scale = 1.0;
  for (const std::string& p : parts) {
    if (!p.empty()) v += std::fabs(number(p)) * scale;
    scale /= 60.0;
  }
  return negative ? -v : v;
}

// "K100" km, "M1042" metres, "F30000" feet.
double sample_altitude_km(const std::string& text) {
  const double v = number(text.substr(1));
  switch (text[0]) {
    case 'K':
      return v;
    case 'M':
      return v / 1000.0;
    case 'F':
      return v * 0.0003048;
  }
  ADD_FAILURE() << "altitude " << text;
  return 0.0;
}

// "13d" "51m" or "0d" "-37m": minutes of arc, the sign on the degrees unless they are 0.
double sample_minutes(const std::string& deg, const std::string& min) {
  const double d = number(deg.substr(0, deg.size() - 1));
  const double m = number(min.substr(0, min.size() - 1));
  if (d != 0.0) return std::copysign(std::fabs(d) * 60.0 + std::fabs(m), d);
  return m;
}

TEST(RefieldOlderGenerations, SampleOutputsAgreeToTheirPrintedDigits) {
  struct Case {
    const char* file;
    const IgrfGeneration& gen;
  };
  const Case cases[] = {
      {"igrf/check/geomag70-sample-out-igrf11.txt", igrf11_generation()},
      {"igrf/check/geomag70-sample-out-igrf12.txt", igrf12_generation()},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = data_lines(kestrine::testing::testdata(c.file));
    ASSERT_EQ(words(lines.at(0)).front(), "Date");
    for (size_t k = 1; k < lines.size(); ++k) {
      SCOPED_TRACE(std::string(c.file) + ": " + lines[k]);
      const std::vector<std::string> w = words(lines[k]);
      ASSERT_EQ(w.size(), 21u);
      const double date = sample_date(w[0]);
      const int32_t coordsys = w[1] == "C" ? 2 : 1;
      const double alt = sample_altitude_km(w[2]);
      const double lat = sample_angle(w[3]), lon = sample_angle(w[4]);
      const IgrfVector b = igrf_synth(c.gen, 0, date, coordsys, alt, 90.0 - lat, lon);
      const IgrfVector s = igrf_synth(c.gen, 1, date, coordsys, alt, 90.0 - lat, lon);
      ASSERT_LT(b.f, 1.0E8);
      // That program gives the rates of H, F, D and I as their change over the next year
      // along the rate of X, Y and Z.
      const IgrfVector next{b.x + s.x, b.y + s.y, b.z + s.z, 0.0};
      const auto h_of = [](const IgrfVector& v) { return std::hypot(v.x, v.y); };
      const auto f_of = [&](const IgrfVector& v) { return std::hypot(h_of(v), v.z); };
      const auto d_of = [](const IgrfVector& v) { return std::atan2(v.y, v.x) * kRadToDeg * 60.0; };
      const auto i_of = [&](const IgrfVector& v) {
        return std::atan2(v.z, h_of(v)) * kRadToDeg * 60.0;
      };
      // Minutes of arc to the nearest minute; nT and rates to 0.1. That program's own
      // arithmetic differs from this one by up to about 0.015 nT, enough to tip a printed
      // tenth now and then.
      const double minute = 0.51, tenth = 0.05 + 0.015;
      EXPECT_NEAR(d_of(b), sample_minutes(w[5], w[6]), minute);
      EXPECT_NEAR(i_of(b), sample_minutes(w[7], w[8]), minute);
      const double expected[] = {h_of(b),
                                 b.x,
                                 b.y,
                                 b.z,
                                 b.f,
                                 d_of(next) - d_of(b),
                                 i_of(next) - i_of(b),
                                 h_of(next) - h_of(b),
                                 s.x,
                                 s.y,
                                 s.z,
                                 f_of(next) - b.f};
      for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(expected[i], number(w[9 + i]), tenth) << "column " << 10 + i;
    }
  }
}

}  // namespace
