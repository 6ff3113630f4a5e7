#include <gtest/gtest.h>

#include "../support/gridheader_test_util.h"

using namespace gridheader_test;

namespace {

std::string ers(const std::string& cell_type, const std::string& extra_raster,
                const std::string& extra_info = "") {
  return "DatasetHeader Begin\n"
         "\tVersion\t= \"6.0\"\n"
         "\tDataSetType\t= ERStorage\n"
         "\tByteOrder\t= MSBFirst\n"
         "\tCoordinateSpace Begin\n"
         "\t\tDatum\t\t= \"WGS84\"\n"
         "\t\tProjection\t= \"SUTM50\"\n"
         "\t\tCoordinateType\t= EN\n"
         "\tCoordinateSpace End\n"
         "\tRasterInfo Begin\n"
         "\t\tCellType\t= " +
         cell_type +
         "\n"
         "\t\tNullCellValue\t= 30000\n"
         "\t\tCellInfo Begin\n"
         "\t\t\tXdimension\t= 10\n"
         "\t\t\tYdimension\t= 20\n"
         "\t\tCellInfo End\n"
         "\t\tNrOfLines\t= 3\n"
         "\t\tNrOfCellsPerLine\t= 4\n" +
         extra_raster +
         "\t\tRegistrationCoord Begin\n"
         "\t\t\tEastings\t= 1000\n"
         "\t\t\tNorthings\t= 5000\n"
         "\t\tRegistrationCoord End\n"
         "\t\tRegistrationCellX = 0\n"
         "\t\tRegistrationCellY = 0\n" +
         extra_info +
         "\tRasterInfo End\n"
         "DatasetHeader End\n";
}

TEST(GridHeaderErmapper, GeometryCellTypeAndNames) {
  HeaderScratchDir dir;
  auto r = read(dir.write("a.ers", ers("Unsigned16BitInteger", "\t\tNrOfBands\t= 3\n")));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(1), 1);
  EXPECT_DOUBLE_EQ(r.dh(1), 1005);
  EXPECT_DOUBLE_EQ(r.dh(3), 4950);
  EXPECT_DOUBLE_EQ(r.dh(4), 4990);
  EXPECT_DOUBLE_EQ(r.dh(2), 1035);
  EXPECT_EQ(r.ih(5), -2);
  EXPECT_EQ(r.ih(7), 0);
  EXPECT_EQ(r.ih(6), -2);
  // The null is compared with the cells as stored, so it is not scaled.
  EXPECT_DOUBLE_EQ(r.dh(7), 30000);
  EXPECT_EQ(*r.h.text[0], "WGS84/SUTM50");
  EXPECT_EQ(*r.h.text[1], "Band  1");
  EXPECT_EQ(*r.h.text[2], "Band  2");
  EXPECT_EQ(*r.h.text[3], "Band  3");
  EXPECT_FALSE(r.h.text[4].has_value());
}

TEST(GridHeaderErmapper, CellTypes) {
  HeaderScratchDir dir;
  struct Case {
    const char* type;
    int size, number;
  };
  const Case cases[] = {{"IEEE4ByteReal", -4, 2},
                        {"IEEE8ByteReal", -8, 2},
                        {"Signed32BitInteger", -4, 1},
                        {"Unsigned8BitInteger", -1, 0},
                        {"Signed16BitInteger", -2, 1}};
  for (const auto& c : cases) {
    auto r = read(dir.write("t.ers", ers(c.type, "")));
    ASSERT_EQ(r.status, 0) << c.type;
    EXPECT_EQ(r.ih(5), c.size) << c.type;
    EXPECT_EQ(r.ih(7), c.number) << c.type;
    EXPECT_DOUBLE_EQ(r.dh(7), 30000) << c.type;
  }
}

TEST(GridHeaderErmapper, BandBlocksAndMissingKeywords) {
  HeaderScratchDir dir;
  auto r = read(dir.write("b.ers", ers("IEEE4ByteReal", "\t\tNrOfBands\t= 2\n",
                                       "\t\tBandId Begin\n\t\t\tValue\t= \"Red band\"\n"
                                       "\t\tBandId End\n")));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(*r.h.text[1], "RED BAND");
  EXPECT_EQ(*r.h.text[2], "Band  2");

  // Six of the counted keywords only (no NullCellValue, no Ydimension); seven suffice.
  std::string seven = ers("IEEE4ByteReal", "");
  seven.erase(seven.find("\t\tNullCellValue"), std::string("\t\tNullCellValue\t= 30000\n").size());
  EXPECT_EQ(read(dir.write("seven.ers", seven)).status, 0);
  std::string six = seven;
  six.erase(six.find("\t\t\tYdimension"), std::string("\t\t\tYdimension\t= 20\n").size());
  EXPECT_EQ(read(dir.write("six.ers", six)).status, -2005);
}

TEST(GridHeaderErmapper, GeographicOriginInDegreesMinutesSeconds) {
  HeaderScratchDir dir;
  struct Case {
    const char *longitude, *latitude;
    double east, north;
  } cases[] = {{"145:30:00", "-30:15:00", 145.5, -30.25},
               // Less than a degree west and south: the minutes keep the sign.
               {"-0:07:30", "-0:30", -0.125, -0.5}};
  for (const auto& c : cases) {
    std::string text = ers("IEEE4ByteReal", "");
    text.replace(text.find("CoordinateType\t= EN"), 19, "CoordinateType\t= LATLONG");
    text.replace(text.find("Eastings\t= 1000"), 15, std::string("Longitude\t= ") + c.longitude);
    text.replace(text.find("Northings\t= 5000"), 16, std::string("Latitude\t= ") + c.latitude);
    auto r = read(dir.write("geo.ers", text));
    ASSERT_EQ(r.status, 0) << c.longitude;
    EXPECT_DOUBLE_EQ(r.dh(1), c.east + 0.5 * 10) << c.longitude;
    EXPECT_DOUBLE_EQ(r.dh(4), c.north - 0.5 * 20) << c.latitude;
  }
}

TEST(GridHeaderGxf, KeywordsSenseAndTransform) {
  HeaderScratchDir dir;
  const std::string gxf =
      "#TITLE\nA test grid\n#POINTS\n10\n#ROWS\n20\n#PTSEPARATION\n5\n#RWSEPARATION\n7.5\n"
      "#XORIGIN\n100\n#YORIGIN\n200\n#ROTATION\n0\n#SENSE\n-1\n#TRANSFORM\n0.5, 100\n"
      "#ZMINIMUM\n2\n#DUMMY\n-99\n#GRID\n1 2 3\n";
  auto r = read(dir.write("g.gxf", gxf));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(8), 20);
  EXPECT_EQ(r.ih(9), 10);
  EXPECT_EQ(r.dh(5), 7.5);
  EXPECT_EQ(r.dh(6), 5.0);
  EXPECT_EQ(r.dh(9), 2.0);
  EXPECT_EQ(r.dh(8), 100.0);
  EXPECT_EQ(r.dh(7), -99.0);
  EXPECT_DOUBLE_EQ(r.dh(2), 100 + 19 * 7.5);
  EXPECT_DOUBLE_EQ(r.dh(10), 2 / 2.0 + 100);
  EXPECT_EQ(r.ih(4), 0);

  struct Bad {
    std::string text;
    int status;
  };
  const Bad bad[] = {{"#POINTS\n10\n#ROWS\n", -2702},
                     {"#POINTS\nten\n#GRID\n", -2701},
                     {"#TRANSFORM\n0, 1\n#GRID\n", -2712},
                     {"#POINTS\n10\n", -2006},
                     // Ten base-90 characters a value overflow any 64-bit number.
                     {"#GTYPE\n10\n#GRID\n", -2707},
                     {"#GTYPE\n9\n#GRID\n", 0}};
  for (const auto& b : bad)
    EXPECT_EQ(read(dir.write("bad.gxf", b.text)).status, b.status) << b.text;
}

TEST(GridHeaderBil, SideHeaderFoundIgnoringCase) {
  HeaderScratchDir dir;
  dir.write("IMAGE.BIL", std::string(220, '\0'));
  dir.write("image.HDR",
            "; a comment\nBYTEORDER M\nNROWS 11\nNCOLS 10\nNBANDS 2\nNBITS 16\n"
            "ULXMAP 1000\nULYMAP 500\nXDIM 5\nYDIM 10\n");
  auto r = read(dir.path("IMAGE.BIL"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(1), 5);
  EXPECT_DOUBLE_EQ(r.dh(4), 500);
  EXPECT_DOUBLE_EQ(r.dh(3), 400);
  EXPECT_DOUBLE_EQ(r.dh(2), 1045);
  EXPECT_EQ(r.ih(2), 2);
  EXPECT_EQ(r.ih(5), 16);
  EXPECT_EQ(r.ih(6), 0);

  struct Bad {
    std::string hdr;
    int status;
  };
  const Bad bad[] = {{"NROWS x\n", -2011},
                     {"NCOLS 10\nXDIM 1\nYDIM 1\n", -2019},
                     {"NCOLS 10\nNROWS 2\nXDIM 1\n", -2020},
                     {"NCOLS 10\nNROWS 2\nCELLSIZE 1\nNBANDS 0\n", -2021},
                     {"NCOLS 10\nNROWS 2\nCELLSIZE 1\nSKIPBYTES -4\n", -2022}};
  dir.write("b.bip", std::string(10, '\0'));
  for (const auto& b : bad) {
    dir.write("b.hdr", b.hdr);
    EXPECT_EQ(read(dir.path("b.bip")).status, b.status) << b.hdr;
  }
}

TEST(GridHeaderArcInfo, AsciiAndFlt) {
  HeaderScratchDir dir;
  auto r = read(dir.write("g.asc",
                          "ncols 4\nnrows 3\nxllcorner 0\nyllcorner 100\ncellsize 10\n"
                          "NODATA_value -9999\n1 2 3 4\n"));
  ASSERT_EQ(r.status, 0);
  EXPECT_DOUBLE_EQ(r.dh(1), 5);
  EXPECT_DOUBLE_EQ(r.dh(3), 105);
  EXPECT_DOUBLE_EQ(r.dh(2), 35);
  EXPECT_DOUBLE_EQ(r.dh(4), 125);
  EXPECT_EQ(r.ih(4), 6);
  EXPECT_EQ(r.ih(7), 1);
  EXPECT_EQ(r.dh(7), -9999);

  dir.write("e.flt", std::string(48, '\0'));
  struct Case {
    std::string hdr;
    int status, size;
  };
  const std::string head =
      "ncols 4\nnrows 3\nxllcenter 0\nyllcenter 0\ncellsize 1\nNODATA_value -1\n";
  const Case cases[] = {{head + "byteorder MSBFIRST\n", 0, -4},
                        {head + "byteorder LSBFIRST\n", 0, 4},
                        {head, -2030, 4}};
  for (const auto& c : cases) {
    dir.write("e.hdr", c.hdr);
    auto f = read(dir.path("e.flt"));
    EXPECT_EQ(f.status, c.status) << c.hdr;
    if (c.status == 0) {
      EXPECT_EQ(f.ih(5), c.size);
      EXPECT_EQ(f.ih(4), 0);
      EXPECT_EQ(f.ih(7), 2);
    }
  }
}

}  // namespace
