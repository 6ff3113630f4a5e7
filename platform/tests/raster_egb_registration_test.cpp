// EGB registration files: the two-point, top-left and vertex-list forms, the baseline
// file written beside them, and the files that are not registrations.
#include "raster_test_support.h"

#include "raster/egb_registration.h"

#include "support/comma_locale.h"

#include <QLocale>

#include <cmath>

namespace kestrine::raster::testing {
namespace {

constexpr const char* kVertexList =
    "\r\n GeoReferenceImage\r\nImage=a.jpg\r\n[Registration]\r\n"
    "Vertex1 = 0 0 100\r\nPixel1 = 0 0 0\r\n"
    "Vertex2 = 30 40 90\r\nPixel2 = 10 0 0\r\n"
    "Vertex3 = 30 40 80\r\nPixel3 = 20 0 0\r\n"
    "Vertex4 = 30 100 70\r\nPixel4 = 30 5 1\r\n"
    "[Registration end]\r\n";

class EgbRegistrationTest : public RasterTest {
 protected:
  int32_t read(const std::string& text) {
    write_file("pic.egb", text);
    int32_t status = 99;
    read_egb_registration(path("pic.egb"), egb_, status);
    return status;
  }
  EgbRegistration egb_;
};

TEST_F(EgbRegistrationTest, TwoPointForms) {
  ASSERT_EQ(read("GEOREFERENCEIMAGE\nRegistration\nPoint1 = 100, 200, 5\nPoint2 = 400 600 7\n"), 0);
  EXPECT_EQ(egb_.count, 0);
  EXPECT_EQ(egb_.x1, 100);
  EXPECT_EQ(egb_.y2, 600);
  EXPECT_EQ(egb_.z2, 7);
  EXPECT_DOUBLE_EQ(egb_.length, 500);

  ASSERT_EQ(read("georeferenceimage\nREGISTRATION\n TopLeft = 0 100 50\nBottomRight = 200 0 "
                 "-10\nDepth = 1 2 -30\n"),
            0);
  EXPECT_EQ(egb_.count, 2);
  EXPECT_EQ(egb_.z1, 50);
  EXPECT_EQ(egb_.z2, -30);
  EXPECT_EQ(egb_.x2, 200);
  EXPECT_FALSE(std::filesystem::exists(path("pic_baseline.dat")));
  EXPECT_TRUE(shown().empty());
}

TEST_F(EgbRegistrationTest, VertexListBecomesABaseline) {
  ASSERT_EQ(read(kVertexList), 0);
  EXPECT_EQ(egb_.count, 3);
  EXPECT_EQ(egb_.kept, 3);
  EXPECT_DOUBLE_EQ(egb_.length, 110);
  // The second point is the line after the last vertex.
  EXPECT_EQ(egb_.x2, 30);
  EXPECT_EQ(egb_.y2, 5);
  ASSERT_EQ(egb_.baseline.size(), 3u);
  const int32_t index[] = {1, 2, 4};
  const double distance[] = {0, 50, 110}, y[] = {0, 40, 100};
  const float z[] = {100, 90, 70};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(egb_.baseline[k].index, index[k]);
    EXPECT_DOUBLE_EQ(egb_.baseline[k].distance, distance[k]);
    EXPECT_EQ(egb_.baseline[k].y, y[k]);
    EXPECT_EQ(egb_.baseline[k].z, z[k]);
  }
  EXPECT_EQ(read_file("pic_baseline.dat"),
            "Dist,East,North,Z\r\n0 0 0 100\r\n50 30 40 90\r\n110 30 100 70\r\n");
}

TEST_F(EgbRegistrationTest, BaselineFileKeptOnlyWithItsHeader) {
  write_file("pic_baseline.dat", "Dist,East,North,Z\r\nold rows\r\n");
  ASSERT_EQ(read(kVertexList), 0);
  EXPECT_EQ(read_file("pic_baseline.dat"), "Dist,East,North,Z\r\nold rows\r\n");
  write_file("pic_baseline.dat", "Distance East North Z\r\nold rows\r\n");
  ASSERT_EQ(read(kVertexList), 0);
  EXPECT_EQ(read_file("pic_baseline.dat").substr(0, 30), "Dist,East,North,Z\r\n0 0 0 100\r\n");
}

TEST_F(EgbRegistrationTest, SingleVertexTakesTheLineAfterTheListEnd) {
  ASSERT_EQ(read("GeoReferenceImage\nRegistration\nVertex1 = 1 2 3\nPixel1 = 0 0 0\n"
                 "Registration\nOther = 7 8 9\n"),
            0);
  EXPECT_EQ(egb_.count, 1);
  EXPECT_EQ(egb_.x2, 7);
  EXPECT_EQ(egb_.z2, 9);
}

// Registration files and the baseline file keep '.' whatever the user's locale: the
// program's locale (German here) and the C library's (comma-decimal) change nothing.
class CommaLocaleEgb : public EgbRegistrationTest {};

TEST_F(CommaLocaleEgb, PointsWithDecimalsAreReadAndWrittenWithAPoint) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  ASSERT_EQ(read("GeoReferenceImage\r\n[Registration]\r\n"
                 "Vertex1 = 0.5 0.25 100.5\r\nPixel1 = 0 0 0\r\n"
                 "Vertex2 = 3.5 4.25 90.25\r\nPixel2 = 10 0 0\r\n"
                 "Vertex3 = 3.5 10.25 70.75\r\nPixel3 = 12.5 5 1\r\n[Registration end]\r\n"),
            0);
  EXPECT_EQ(egb_.x2, 12.5);
  EXPECT_DOUBLE_EQ(egb_.length, 11);
  EXPECT_EQ(read_file("pic_baseline.dat"),
            "Dist,East,North,Z\r\n0 0.5 0.25 100.5\r\n5 3.5 4.25 90.25\r\n11 3.5 10.25 70.75\r\n");
}

TEST_F(EgbRegistrationTest, Failures) {
  struct Case {
    const char* name;
    std::string text;
    bool message;
  };
  const Case cases[] = {
      {"not an EGB file", "Image\nRegistration\nA = 1 2 3\nB = 4 5 6\n", false},
      {"blank file", "\n \n", false},
      {"no registration", "GeoReferenceImage\nA = 1 2 3\nB = 4 5 6\n", false},
      {"line without =", "GeoReferenceImage\nRegistration\nA 1 2 3\nB = 4 5 6\n", false},
      {"second point missing", "GeoReferenceImage\nRegistration\nA = 1 2 3\n", false},
      {"list runs to the end",
       "GeoReferenceImage\nRegistration\nVertex1 = 1 2 3\nP = 0 0 0\nVertex2 = 4 5 6\nP = 1 1 "
       "1\n",
       false},
      {"text value", "GeoReferenceImage\nRegistration\nA = 1 two 3\nB = 4 5 6\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = shown().size();
    EXPECT_EQ(read(c.text), -1);
    EXPECT_EQ(shown().size(), before + (c.message ? 1 : 0));
    if (c.message) {
      EXPECT_EQ(shown().back().rfind("An error occurred while reading the egb baseline file: ", 0),
                0u);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(path("pic_baseline.dat")));
}

}  // namespace
}  // namespace kestrine::raster::testing
