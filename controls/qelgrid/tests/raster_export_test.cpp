// The raster export on bitmaps made here: the side files' texts and names, the rows it
// streams from a 24-bit bitmap and from pictures of other pixel formats, the images of
// the image library, and what every failure leaves; GDAL and the image library read
// what it wrote as independent readers.
#include "qelgrid/export/geotiff_header.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/raster_bitmap_rows.h"
#include "qelgrid/export/raster_export.h"
#include "qelgrid/export/raster_images.h"
#include "qelgrid/export/raster_side_files.h"

#include "grid_export_support.h"
#include "save_grid_gdal_support.h"
#include "viewer_test_support.h"

#include "base/byte_order.h"
#include "support/file_bytes.h"

#include <FreeImage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qelgrid::gridexport {
namespace {

namespace fs = std::filesystem;
using kestrine::testing::file_bytes;

struct RasterBgr {
  uint8_t blue, green, red;
};

// A distinct colour for every pixel (column c, row r from the north).
RasterBgr raster_colour(int c, int r) {
  return {static_cast<uint8_t>(40 * r + 3 * c + 1), static_cast<uint8_t>(100 + 40 * r + 3 * c),
          static_cast<uint8_t>(250 - 40 * r - 3 * c)};
}

// An uncompressed 24-bit Windows bitmap of raster_colour, rows stored from the south
// (or from the north), its pixels at `pixel_offset`.
std::string raster_bitmap_24(int w, int h, bool top_down = false, uint32_t pixel_offset = 54) {
  const uint32_t row = static_cast<uint32_t>((3 * w + 3) / 4 * 4);
  kestrine::base::LittleEndianBytes b;
  b.text("BM");
  b.u32(pixel_offset + row * h);
  b.u32(0);
  b.u32(pixel_offset);
  b.u32(40);
  b.i32(w);
  b.i32(top_down ? -h : h);
  b.u16(1);
  b.u16(24);
  for (const uint32_t v : {0u, row * h, 2835u, 2835u, 0u, 0u}) b.u32(v);
  while (b.size() < pixel_offset) b.u8(0);
  for (int s = 0; s < h; ++s) {
    const int r = top_down ? s : h - 1 - s;
    for (int c = 0; c < w; ++c) {
      const RasterBgr p = raster_colour(c, r);
      b.u8(p.blue), b.u8(p.green), b.u8(p.red);
    }
    for (int pad = 3 * w; pad < static_cast<int>(row); ++pad) b.u8(0);
  }
  return std::string(b.view());
}

// The same picture as the image library saves it at another depth: 8 bits with a
// palette, or 32 bits.
void save_raster_picture(const fs::path& path, int w, int h, int bits) {
  FIBITMAP* dib = FreeImage_Allocate(w, h, bits);
  ASSERT_NE(dib, nullptr);
  RGBQUAD* palette = bits == 8 ? FreeImage_GetPalette(dib) : nullptr;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const RasterBgr p = raster_colour(c, r);
      const auto y = static_cast<unsigned>(h - 1 - r);
      if (palette != nullptr) {
        const auto index = static_cast<BYTE>(r * w + c);
        palette[index] = RGBQUAD{p.blue, p.green, p.red, 0};
        BYTE i = index;
        FreeImage_SetPixelIndex(dib, static_cast<unsigned>(c), y, &i);
      } else {
        RGBQUAD q{p.blue, p.green, p.red, 255};
        FreeImage_SetPixelColor(dib, static_cast<unsigned>(c), y, &q);
      }
    }
  EXPECT_TRUE(FreeImage_Save(FIF_BMP, dib, path.c_str(), 0));
  FreeImage_Unload(dib);
}

// The band-interleaved rows of raster_colour: per row from the north, red, green, blue.
std::string raster_bil_bytes(int w, int h) {
  std::string out;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) out += static_cast<char>(raster_colour(c, r).red);
    for (int c = 0; c < w; ++c) out += static_cast<char>(raster_colour(c, r).green);
    for (int c = 0; c < w; ++c) out += static_cast<char>(raster_colour(c, r).blue);
  }
  return out;
}

// 5 x 3 cells of 25 m, the north-west cell's centre at (500000, 7000000).
OutputGrid raster_grid(int32_t nx = 5, int32_t ny = 3, double dx = 25, double dy = 25) {
  OutputGrid g;
  g.xmin = 500000, g.dx = dx, g.nx = nx, g.xmax = g.xmin + (nx - 1) * dx;
  g.ymax = 7000000, g.dy = dy, g.ny = ny, g.ymin = g.ymax - (ny - 1) * dy;
  return g;
}

class RasterExportTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  void SetUp() override { fs::create_directories(home() / "out"); }

  std::string out(const std::string& name) const { return (home() / "out" / name).string(); }
  std::string bitmap(const std::string& bytes, const std::string& name = "render.bmp") const {
    const fs::path p = home() / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::vector<std::string> out_files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(home() / "out"))
      names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  int32_t export_raster(const std::string& bitmap_path, const std::string& chosen, int32_t code,
                        OutputGrid& grid, bool square_cells = false) {
    RasterExportRequest r;
    r.bitmap_path = bitmap_path;
    r.output_path = out(chosen);
    r.format_code = code;
    r.grid = &grid;
    r.square_cells = square_cells;
    r.epsg_code = 32755;
    r.mapinfo = mapinfo_;
    return write_raster_image_file(r);
  }
  std::vector<std::string> lines(const std::string& name) const {
    return qelgrid::testing::crlf_lines(out(name));
  }

  projections::MapInfoRegistration mapinfo_;
};

TEST_F(RasterExportTest, TheEsriHeaderRegistersTheNorthWestCellCentre) {
  const std::vector<std::string> expected = {
      "DELTA_X_ORIGIN    0.0 M",
      "DELTA_Y_ORIGIN    0.0 M",
      "MAPUNITS          METERS",
      "ULXMAP            500000 M",
      "ULYMAP            7000000 M",
      "XDIM              25 M",
      "YDIM              12.5 M",
      "NCOLS             5",
      "NROWS             3",
      "NBANDS             3",
      "!",
      "NW_X_PIXEL        1",
      "NW_Y_PIXEL        1",
      "NE_X_PIXEL        5",
      "NE_Y_PIXEL        1",
      "SW_X_PIXEL        1",
      "SW_Y_PIXEL        3",
      "SE_X_PIXEL        5",
      "SE_Y_PIXEL        3",
      "!",
      "NBITS             8",
      "BYTEORDER         I",
      "SKIPBYTES         0",
      "RECORDSKIPBYTES   0",
      "BANDROWBYTES      5",
      "TOTALROWBYTES     15",
      "LAYOUT            BIL",
      "!",
      "BAND_RGB          1 2 3",
      "!",
      "PRE_PROCESSING_LEVEL \"2A\"",
      "!",
  };
  EXPECT_EQ(esri_header_lines(raster_grid(5, 3, 25, 12.5)), expected);
}

TEST_F(RasterExportTest, WorldFilesGiveTheCellCentreWithoutLeadingZeros) {
  struct Case {
    OutputGrid grid;
    std::vector<std::string> lines;
  };
  OutputGrid half = raster_grid(4, 4, 0.5, 0.25);
  half.xmin = -120.5, half.ymax = 0.75;
  for (const Case& c : {Case{raster_grid(), {" 25", "0", "0", "-25", " 500000", " 7000000"}},
                        Case{half, {" .5", "0", "0", "-.25", "-120.5", " .75"}}})
    EXPECT_EQ(world_file_lines(c.grid), c.lines);
}

TEST_F(RasterExportTest, TheMapInfoTableCornersGiveThePixelSize) {
  std::vector<std::string> expected = {
      "!table",
      "!version 300",
      "!charset WindowsLatin1",
      " ",
      "Definition Table",
      "  File \"map.jpg\"",
      "  Type \"RASTER\"",
      "  (499987.5000000,7000012.50000000) (0,0) Label \"Pt 1\",",
      "  (500112.5000000,7000012.50000000) (5,0) Label \"Pt 2\",",
      "  (500112.5000000,6999937.50000000) (5,3) Label \"Pt 3\",",
      "  (499987.5000000,6999937.50000000) (0,3) Label \"Pt 4\"",
      "  CoordSys NonEarth Units \"m\" ",
      "  Units \"m\"",
  };
  EXPECT_EQ(mapinfo_tab_lines(raster_grid(), "map.jpg", {}), expected);

  // Within -180..180 and -90..90: degrees; white transparent when asked.
  OutputGrid geographic = raster_grid(3, 2, 0.5, 0.5);
  geographic.xmin = -120, geographic.xmax = -119;
  geographic.ymax = -30, geographic.ymin = -30.5;
  const std::vector<std::string> lines = mapinfo_tab_lines(geographic, "map.bmp", {"", -1});
  EXPECT_EQ(lines[7], "  (-120.2500000,-29.75000000) (0,0) Label \"Pt 1\",");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 11, lines.end()),
            (std::vector<std::string>{"  CoordSys NonEarth Units \"m\" ", "  Units \"degree\"",
                                      "  RasterStyle 4 1", "  RasterStyle 7 16777215"}));

  // A longitude and latitude clause carries no units line, however its blanks fall.
  struct Clause {
    const char* text;
    bool units_line;
  };
  for (const Clause& c : {Clause{"  CoordSys Earth Projection 1, 104", false},
                          Clause{"  CoordSys Earth Projection  1,104", false},
                          Clause{"  CoordSys Earth Projection  8, 104, 7, 147, 0, .9996, 500000, "
                                 "10000000",
                                 true},
                          Clause{"  CoordSys Earth Projection 10, 104, 7, 0", true}}) {
    const std::vector<std::string> t = mapinfo_tab_lines(raster_grid(), "map.bil", {c.text, 0});
    EXPECT_EQ(t[11], c.text);
    EXPECT_EQ(t.size(), c.units_line ? 13u : 12u) << c.text;
  }
}

TEST_F(RasterExportTest, EachFormatNamesTheFilesOfTheImageItWrites) {
  struct Case {
    const char* chosen;
    int32_t code;
    std::vector<std::string> files;  // image, then header, table and world file
  };
  const std::vector<Case> cases = {
      {"map.bil", kBilRasterFormat, {"map.bil", "map.hdr", "map.tab"}},
      {"map.img", kBilRasterFormat, {"map.bil", "map.hdr", "map.tab"}},
      {"tmi.north.bil", kBilRasterFormat, {"tmi.north.bil", "tmi.north.hdr", "tmi.north.tab"}},
      {"map.tiff", kGeoTiffRasterFormat, {"map.tif", "map.tfw"}},
      {"map", kGeoTiffRasterFormat, {"map.tif", "map.tfw"}},
      {"map.jpeg", kBmpJpgRasterFormat, {"map.jpg", "map.hdr", "map.tab", "map.jpgw"}},
      {"map.JPG", kBmpJpgRasterFormat, {"map.jpg", "map.hdr", "map.tab", "map.jpgw"}},
      {"map.J2K", kBmpJpgRasterFormat, {"map.j2k", "map.hdr", "map.tab", "map.j2kw"}},
      {"map.png", kBmpJpgRasterFormat, {"map.bmp", "map.hdr", "map.tab", "map.bmpw"}},
      {"map", kBmpJpgRasterFormat, {"map.bmp", "map.hdr", "map.tab", "map.bmpw"}},
  };
  for (const Case& c : cases) {
    const auto files = raster_output_files(out(c.chosen), c.code);
    ASSERT_TRUE(files) << c.chosen;
    std::vector<std::string> names;
    for (const fs::path& p : files->all()) {
      EXPECT_EQ(p.parent_path(), home() / "out") << c.chosen;
      names.push_back(p.filename());
    }
    EXPECT_EQ(names, c.files) << c.chosen;
  }
  EXPECT_FALSE(raster_output_files(out("map.tif"), kBmpJpgRasterFormat));
  EXPECT_FALSE(raster_output_files(out("map.TIFF"), kBmpJpgRasterFormat));
  EXPECT_FALSE(raster_output_files(out("map.grd"), kSurferV6Format));
}

TEST_F(RasterExportTest, OnlyPlain24BitBitmapsAreReadFromTheirFile) {
  const auto layout = [](const std::string& bytes) {
    return streamable_bitmap_layout(std::string_view(bytes).substr(0, 54), bytes.size());
  };
  const std::string plain = raster_bitmap_24(5, 3);
  ASSERT_TRUE(layout(plain));
  EXPECT_EQ(layout(plain)->pixel_offset, 54u);
  EXPECT_EQ(layout(plain)->stored_row_bytes, 16u);
  EXPECT_TRUE(layout(plain)->bottom_up);
  const std::string top_down = raster_bitmap_24(5, 3, true, 138);
  ASSERT_TRUE(layout(top_down));
  EXPECT_FALSE(layout(top_down)->bottom_up);
  EXPECT_EQ(layout(top_down)->height, 3);
  EXPECT_EQ(layout(top_down)->pixel_offset, 138u);

  const auto changed = [&plain](size_t at, std::string bytes) {
    std::string b = plain;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  EXPECT_FALSE(layout(changed(28, std::string("\x08\x00", 2)))) << "8 bits";
  EXPECT_FALSE(layout(changed(30, std::string("\x01\x00\x00\x00", 4)))) << "compressed";
  EXPECT_FALSE(layout(changed(0, "XX"))) << "no bitmap";
  EXPECT_FALSE(layout(plain.substr(0, plain.size() - 20))) << "rows missing";
}

TEST_F(RasterExportTest, BilRowsComeFromTheNorthBandByBand) {
  OutputGrid g = raster_grid();
  const std::string render = bitmap(raster_bitmap_24(5, 3));
  ASSERT_EQ(export_raster(render, "map.img", kBilRasterFormat, g), 0);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(out_files(), (std::vector<std::string>{"map.bil", "map.hdr", "map.tab"}));
  const std::string bil = file_bytes(out("map.bil"));
  ASSERT_EQ(bil.size(), 45u);  // rows of 15 bytes, not the bitmap's 16
  EXPECT_EQ(bil, raster_bil_bytes(5, 3));
  EXPECT_EQ(lines("map.hdr"), esri_header_lines(g));
  EXPECT_EQ(lines("map.tab"), mapinfo_tab_lines(g, "map.bil", {}));

  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  const auto read = qelgrid::testing::read_with_gdal(out("map.bil"));
  ASSERT_TRUE(read);
  EXPECT_NE(read->info.find("\"EHdr\""), std::string::npos) << read->info;
  const std::array<double, 6> origin{499987.5, 25, 0, 7000012.5, 0, -25};
  EXPECT_EQ(read->geotransform, origin) << read->info;
  ASSERT_EQ(read->values.size(), 15u);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(read->values[static_cast<size_t>(5 * r + c)], raster_colour(c, r).red);
}

TEST_F(RasterExportTest, PicturesOfOtherPixelFormatsAreTurnedInto24Bits) {
  struct Case {
    const char* name;
    std::string path;
  };
  save_raster_picture(home() / "palette.bmp", 5, 3, 8);
  save_raster_picture(home() / "argb.bmp", 5, 3, 32);
  const std::vector<Case> cases = {
      {"rows from the north", bitmap(raster_bitmap_24(5, 3, true), "top.bmp")},
      {"a larger header", bitmap(raster_bitmap_24(5, 3, false, 138), "v5.bmp")},
      {"8 bits and a palette", (home() / "palette.bmp").string()},
      {"32 bits", (home() / "argb.bmp").string()},
  };
  for (const Case& c : cases) {
    fs::remove_all(home() / "out");
    fs::create_directories(home() / "out");
    OutputGrid g = raster_grid();
    ASSERT_EQ(export_raster(c.path, "map.bil", kBilRasterFormat, g), 0) << c.name;
    EXPECT_EQ(file_bytes(out("map.bil")), raster_bil_bytes(5, 3)) << c.name;
    ASSERT_EQ(export_raster(c.path, "map.tif", kGeoTiffRasterFormat, g), 0) << c.name;
    FIBITMAP* tif = FreeImage_Load(FIF_TIFF, out("map.tif").c_str(), 0);
    ASSERT_NE(tif, nullptr) << c.name;
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 5; ++col) {
        RGBQUAD q;
        ASSERT_TRUE(FreeImage_GetPixelColor(tif, static_cast<unsigned>(col),
                                            static_cast<unsigned>(2 - r), &q));
        const RasterBgr p = raster_colour(col, r);
        EXPECT_EQ(q.rgbRed, p.red) << c.name << " " << col << "," << r;
        EXPECT_EQ(q.rgbGreen, p.green) << c.name;
        EXPECT_EQ(q.rgbBlue, p.blue) << c.name;
      }
    FreeImage_Unload(tif);
  }
  EXPECT_TRUE(prompt_->texts().empty()) << ::testing::PrintToString(prompt_->texts());
}

TEST_F(RasterExportTest, TheRgbGeoTiffAndItsWorldFileShareTheGridsOrigin) {
  OutputGrid g = raster_grid(100, 50);  // two strips
  ASSERT_EQ(export_raster(bitmap(raster_bitmap_24(100, 50)), "map.tiff", kGeoTiffRasterFormat, g),
            0);
  EXPECT_EQ(out_files(), (std::vector<std::string>{"map.tfw", "map.tif"}));
  EXPECT_EQ(lines("map.tfw"), world_file_lines(g));
  const std::string tif = file_bytes(out("map.tif"));
  ASSERT_EQ(tif.size(), 296u + 100 * 50 * 3);
  EXPECT_EQ(tif.substr(296, 3), std::string({static_cast<char>(raster_colour(0, 0).red),
                                             static_cast<char>(raster_colour(0, 0).green),
                                             static_cast<char>(raster_colour(0, 0).blue)}));
  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  const auto read = qelgrid::testing::read_with_gdal(out("map.tif"));
  ASSERT_TRUE(read);
  const std::array<double, 6> origin{499987.5, 25, 0, 7000012.5, 0, -25};
  EXPECT_EQ(read->geotransform, origin) << read->info;
  EXPECT_NE(read->info.find("ID[\\\"EPSG\\\",32755]]"), std::string::npos) << read->info;
  // The world file alone gives the same.
  const qelgrid::testing::ScopedViewerEnv world_only("GDAL_GEOREF_SOURCES", "WORLDFILE");
  const auto from_world = qelgrid::testing::read_with_gdal(out("map.tif"));
  ASSERT_TRUE(from_world);
  EXPECT_EQ(from_world->geotransform, origin) << from_world->info;
  fs::remove(out("map.tfw"));
  const auto without = qelgrid::testing::read_with_gdal(out("map.tif"));
  EXPECT_FALSE(without && without->geotransform == origin) << "the world file was not read";
}

TEST_F(RasterExportTest, TheImageLibrarysImagesAndTheirSideFiles) {
  EXPECT_EQ(jpeg_quality_flags(100), 0x80);
  struct Quality {
    int32_t quality, flags;
  };
  for (const Quality q : {Quality{86, 0x80}, Quality{85, 0x100}, Quality{61, 0x100},
                          Quality{60, 0x200}, Quality{41, 0x200}, Quality{40, 0x400},
                          Quality{11, 0x400}, Quality{10, 0x800}, Quality{0, 0x800}})
    EXPECT_EQ(jpeg_quality_flags(q.quality), q.flags) << q.quality;

  // Large enough for the JPEG 2000 coder's six resolution levels.
  const std::string render = bitmap(raster_bitmap_24(40, 32));
  FIBITMAP* source = FreeImage_Load(FIF_BMP, render.c_str(), 0);
  ASSERT_NE(source, nullptr);
  struct Case {
    const char* chosen;
    const char* image;
    FREE_IMAGE_FORMAT format;
    int flags;  // of the image library's own save of the bitmap, which the image must equal
  };
  mapinfo_ = {"  CoordSys Earth Projection  8, 104, 7, 147, 0, .9996, 500000, 10000000", -1};
  for (const Case& c :
       {Case{"map.jpeg", "map.jpg", FIF_JPEG, JPEG_QUALITYSUPERB},
        Case{"map.J2K", "map.j2k", FIF_J2K, 0}, Case{"map.png", "map.bmp", FIF_BMP, -1}}) {
    fs::remove_all(home() / "out");
    fs::create_directories(home() / "out");
    OutputGrid g = raster_grid(40, 32);
    ASSERT_EQ(export_raster(render, c.chosen, kBmpJpgRasterFormat, g), 0)
        << c.chosen << " " << ::testing::PrintToString(prompt_->texts());
    const std::string world = std::string(c.image) + "w";
    std::vector<std::string> written{c.image, world, "map.hdr", "map.tab"};
    std::sort(written.begin(), written.end());
    EXPECT_EQ(out_files(), written);
    EXPECT_EQ(FreeImage_GetFileType(out(c.image).c_str(), 0), c.format) << c.chosen;
    if (c.flags < 0) {
      EXPECT_EQ(file_bytes(out(c.image)), file_bytes(render)) << "the bitmap copied";
    } else {
      FIMEMORY* memory = FreeImage_OpenMemory();
      ASSERT_TRUE(FreeImage_SaveToMemory(c.format, source, memory, c.flags));
      BYTE* data = nullptr;
      DWORD size = 0;
      FreeImage_AcquireMemory(memory, &data, &size);
      EXPECT_EQ(file_bytes(out(c.image)), std::string(reinterpret_cast<char*>(data), size))
          << c.chosen;
      FreeImage_CloseMemory(memory);
    }
    EXPECT_EQ(lines(world), world_file_lines(g));
    EXPECT_EQ(lines("map.hdr"), esri_header_lines(g));
    EXPECT_EQ(lines("map.tab"), mapinfo_tab_lines(g, c.image, mapinfo_));
    if (!kestrine::testing::have_gdal()) continue;
    // GDAL finds the world file of each image, the table put aside; the JPEG reader
    // also reads the table, which gives the same registration.
    const std::array<double, 6> origin{499987.5, 25, 0, 7000012.5, 0, -25};
    fs::rename(out("map.tab"), home() / "map.tab");
    const auto read = qelgrid::testing::read_with_gdal(out(c.image));
    ASSERT_TRUE(read) << c.image;
    EXPECT_EQ(read->geotransform, origin) << read->info;
    fs::rename(home() / "map.tab", out("map.tab"));
    if (c.format == FIF_JPEG) {
      fs::remove(out(world));
      const auto from_table = qelgrid::testing::read_with_gdal(out(c.image));
      ASSERT_TRUE(from_table) << "the table alone";
      for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(from_table->geotransform[i], origin[i], 1e-6) << from_table->info;
      EXPECT_NE(from_table->info.find("map.tab"), std::string::npos) << from_table->info;
    }
  }
  FreeImage_Unload(source);
  EXPECT_TRUE(prompt_->texts().empty()) << ::testing::PrintToString(prompt_->texts());
}

TEST_F(RasterExportTest, AFailedExportLeavesNoNewFileAndOlderOnesAsTheyWere) {
  std::ofstream(out("map.hdr")) << "older header";
  struct Case {
    const char* what;
    std::string bitmap;
    const char* chosen;
    int32_t code;
    OutputGrid grid;
    std::string message;
  };
  const std::string render = bitmap(raster_bitmap_24(5, 3));
  const std::vector<Case> cases = {
      {"no picture", bitmap("not a picture at all", "junk.bmp"), "map.jpg", kBmpJpgRasterFormat,
       raster_grid(), std::string(kInvalidImage)},
      {"no picture for the rows", bitmap("not a picture at all", "junk.bmp"), "map.bil",
       kBilRasterFormat, raster_grid(), std::string(kInvalidImage)},
      {"a TIFF name for the BMP/JPG format", render, "map.tif", kBmpJpgRasterFormat, raster_grid(),
       "The BMP/JPG format writes BMP, JPEG and JPEG 2000 images: use GeoTIFF Raster to write a "
       "TIFF file"},
      {"a picture not of the grid's size", render, "map.bil", kBilRasterFormat, raster_grid(6, 3),
       "An error occurred while projecting the grid: the rendered picture has 5 x 3 pixels but "
       "the grid 6 x 3 cells"},
      {"a JPEG 2000 image too small for its coder", render, "map.j2k", kBmpJpgRasterFormat,
       raster_grid(),
       "An error occurred while projecting the grid: a JPEG 2000 image needs at least 32 pixels "
       "each way, and the picture has 5 x 3"},
      {"a name the table cannot quote", render, "ma\"p.bmp", kBmpJpgRasterFormat, raster_grid(),
       "The MapInfo table cannot name an image whose file name holds double quotes or line "
       "breaks"},
  };
  for (Case c : cases) {
    prompt_->clear();
    EXPECT_EQ(export_raster(c.bitmap, c.chosen, c.code, c.grid), -1) << c.what;
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(out_files(), std::vector<std::string>{"map.hdr"}) << c.what;
    EXPECT_EQ(file_bytes(out("map.hdr")), "older header") << c.what;
  }
  // A GeoTIFF key that cannot hold the code: refused before anything is written.
  prompt_->clear();
  OutputGrid g = raster_grid();
  RasterExportRequest r;
  r.bitmap_path = render;
  r.output_path = out("map.tif");
  r.format_code = kGeoTiffRasterFormat;
  r.grid = &g;
  r.epsg_code = 40000;
  EXPECT_EQ(write_raster_image_file(r), -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind(kGeoTiffHeaderError, 0), 0u) << prompt_->texts()[0];
  EXPECT_EQ(out_files(), std::vector<std::string>{"map.hdr"});
}

TEST_F(RasterExportTest, ATableThatCannotBeWrittenDoesNotStopTheOtherFiles) {
  fs::create_directories(out("map.tab"));  // a folder where the table goes
  OutputGrid g = raster_grid();
  EXPECT_EQ(export_raster(bitmap(raster_bitmap_24(5, 3)), "map.bmp", kBmpJpgRasterFormat, g), 0);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind(kTabFileError, 0), 0u) << prompt_->texts()[0];
  EXPECT_EQ(out_files(), (std::vector<std::string>{"map.bmp", "map.bmpw", "map.hdr", "map.tab"}));
  EXPECT_TRUE(fs::is_directory(out("map.tab")));
  EXPECT_EQ(lines("map.bmpw"), world_file_lines(g));
}

TEST_F(RasterExportTest, SquareCellsResampleThePictureOnTheSmallerSize) {
  struct Case {
    OutputGrid grid;
    int32_t nx, ny;
    double dx, dy, xmax, ymin;
  };
  const std::vector<Case> cases = {
      // 5 x 50 / 25 = 10 columns, raised to 12.
      {raster_grid(5, 3, 50, 25), 12, 3, 25, 25, 500275, 6999950},
      // 3 x 50 / 25 = 6 rows, no multiple of 4 for rows.
      {raster_grid(5, 3, 25, 50), 5, 6, 25, 25, 500100, 6999875},
      // 2.5 rounds to 2 (halves to even), raised to 4.
      {raster_grid(1, 3, 62.5, 25), 4, 3, 25, 25, 500075, 6999950},
      // Not more than 0.01 apart: left as they are.
      {raster_grid(5, 3, 10, 10.005), 5, 3, 10, 10.005, 500040, 7000000 - 2 * 10.005},
  };
  for (Case c : cases) {
    square_raster_cells(c.grid);
    EXPECT_EQ(c.grid.nx, c.nx);
    EXPECT_EQ(c.grid.ny, c.ny);
    EXPECT_EQ(c.grid.dx, c.dx);
    EXPECT_EQ(c.grid.dy, c.dy);
    EXPECT_DOUBLE_EQ(c.grid.xmax, c.xmax);
    EXPECT_DOUBLE_EQ(c.grid.ymin, c.ymin);
  }

  // The export describes and writes the resampled picture.
  OutputGrid g = raster_grid(5, 3, 25, 50);
  const std::string render = bitmap(raster_bitmap_24(5, 3));
  ASSERT_EQ(export_raster(render, "map.bil", kBilRasterFormat, g, true), 0);
  EXPECT_EQ(g.ny, 6);
  EXPECT_EQ(file_bytes(out("map.bil")).size(), 5u * 3 * 6);
  EXPECT_EQ(lines("map.hdr")[8], "NROWS             6");
  EXPECT_EQ(lines("map.hdr")[6], "YDIM              25 M");
  OutputGrid j = raster_grid(5, 3, 25, 50);
  ASSERT_EQ(export_raster(render, "map.jpg", kBmpJpgRasterFormat, j, true), 0);
  FIBITMAP* jpg = FreeImage_Load(FIF_JPEG, out("map.jpg").c_str(), 0);
  ASSERT_NE(jpg, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(jpg), 5u);
  EXPECT_EQ(FreeImage_GetHeight(jpg), 6u);
  FreeImage_Unload(jpg);
  EXPECT_TRUE(prompt_->texts().empty()) << ::testing::PrintToString(prompt_->texts());
}

TEST_F(RasterExportTest, RescalingAnImageFile) {
  const std::string render = bitmap(raster_bitmap_24(5, 3));
  int32_t status = 1;
  rescale_raster_file(render, out("copy.bmp"), 5, 3, status);  // the same size: a copy
  EXPECT_EQ(status, 0);
  EXPECT_EQ(file_bytes(out("copy.bmp")), file_bytes(render));
  rescale_raster_file(out("copy.bmp"), out("copy.bmp"), 10, 6, status);  // in place
  EXPECT_EQ(status, 0);
  const auto size = image_file_size(out("copy.bmp"));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 10);
  EXPECT_EQ(size->height, 6);
  EXPECT_EQ(FreeImage_GetFileType(out("copy.bmp").c_str(), 0), FIF_BMP);
  EXPECT_TRUE(prompt_->texts().empty());

  // No picture: -1 without a word; a target that cannot be written: its reason.
  rescale_raster_file(bitmap("junk", "junk.dat"), out("x.bmp"), 10, 6, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(prompt_->texts().empty());
  rescale_raster_file(render, (home() / "no-such-folder" / "x.bmp").string(), 10, 6, status);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while rescaling the raster file: ", 0),
            0u);
}

}  // namespace
}  // namespace qelgrid::gridexport
