// Under a comma-decimal locale (what Qt's application object sets for a user in Germany)
// the library's headers, logs and labels keep '.' as the decimal point, and a header it
// writes reads back as it was written.
#include <gtest/gtest.h>

#include <string>

#include "../support/gridheader_test_util.h"
#include "gridio/ermapper_header.h"
#include "gridio/text/fixed_fields.h"
#include "gridproc/contours/contour_grid.h"
#include "support/comma_locale.h"
#include "support/file_bytes.h"

namespace {

TEST(CommaLocale, LogFieldsAndContourLabelsKeepThePoint) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {qel::fixed_field(20, 12, 6), "   20.000000"},
      {qel::fixed_field(-1.5, 8, 2), "   -1.50"},
      {qel::exp_field(-1.0E32, 12, 3), "  -0.100E+33"},
      {qel::exp_field(1236.0, 12, 4), "  0.1236E+04"},
      {qel::gridproc::format_contour_label(5.0f), "    5.0000"},
      {qel::gridproc::format_contour_label(-1500.0f), "-1.500E+03"},
      {qel::gridproc::format_contour_label(12345678.0f), " 12345678."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

// The header written under the comma locale is the one written under the C locale, and
// the library's reader finds the same geometry in it.
TEST(CommaLocale, ErMapperHeaderRoundTrip) {
  gridheader_test::HeaderScratchDir dir;
  qel::gridio::ErsRaster raster;
  raster.x0 = 500010.5, raster.y0 = 7000020.25, raster.dx = 20.5, raster.dy = 40.25;
  raster.columns = 8, raster.rows = 6;
  ASSERT_TRUE(qel::gridio::write_ers_header(dir / "c.ers", raster));
  const gridheader_test::Result in_c = gridheader_test::read(dir.path("c.ers"));
  ASSERT_EQ(in_c.status, 0);
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  ASSERT_TRUE(qel::gridio::write_ers_header(dir / "comma.ers", raster));
  const std::string text = kestrine::testing::file_bytes(dir / "comma.ers");
  EXPECT_EQ(text, kestrine::testing::file_bytes(dir / "c.ers"));
  EXPECT_NE(text.find("Xdimension              =      20.500000\r\n"), std::string::npos) << text;
  const gridheader_test::Result in_comma = gridheader_test::read(dir.path("comma.ers"));
  ASSERT_EQ(in_comma.status, 0);
  EXPECT_EQ(in_comma.h.ihdr, in_c.h.ihdr);
  EXPECT_EQ(in_comma.h.dhdr, in_c.h.dhdr);
  EXPECT_DOUBLE_EQ(in_comma.dh(1), 500010.5);
}

}  // namespace
