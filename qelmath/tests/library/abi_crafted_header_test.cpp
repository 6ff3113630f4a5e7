// Every exported routine that takes a file name, called on files whose headers claim far
// more cells than the file holds, in a child process with a small address-space limit.
// Each call must come back with a status and the process must live: no exception may
// cross into the host, and no reader may size its buffers from counts the file cannot
// back.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/grid_header.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_format.h"
#include "qelmath/qel_colour.h"
#include "qelmath/qel_geometry.h"
#include "qelmath/qel_gridconvert.h"
#include "qelmath/qel_gridfile.h"
#include "qelmath/qel_gridheader.h"
#include "qelmath/qel_gridops.h"
#include "qelmath/qel_gridstats.h"
#include "qelmath/qel_system.h"
#include "support/file_bytes.h"
#include "support/sanitizer_build.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kHugeColumns = 1000000000;
fs::path gdal_folder() { return kestrine::testing::testdata("gdal-grids"); }

void spill(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

template <typename T>
void poke(std::string& bytes, size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The crafted files and the header records a caller would pass with them.
struct Crafted {
  explicit Crafted(const kestrine::testing::ScratchFolder& dir) : dir_(dir) {
    // A 576-byte Geosoft grid that claims 10^9 columns of 4-byte reals in two rows.
    qel::geosoft::Header h;
    h.es = 4, h.sf = 2, h.ne = kHugeColumns, h.nv = 2, h.kx = 1, h.de = 1.0, h.dv = 1.0;
    const auto head = qel::geosoft::encode_header(h);
    std::string grid(head.begin(), head.end());
    grid.append(64, '\0');
    grid1 = put("big1.grd", grid);
    grid2 = put("big2.grd", grid);
    h.kx = -2;  // rows from the north, which the row-order routine rewrites
    const auto north_head = qel::geosoft::encode_header(h);
    north = put("north.grd", std::string(north_head.begin(), north_head.end()) + grid.substr(512));

    // Compressed form of a like claim: one zlib block said to expand to 5 x 10^8 columns
    // of two rows (4 GB), stored in 32 bytes.
    std::string packed = grid.substr(0, 512);
    poke<int32_t>(packed, 0, 4 | 4 << 8);  // element size 4; the compressed marker in byte 2
    poke<int32_t>(packed, 8, kHugeColumns / 2);
    packed.resize(512 + 16 + 12, '\0');
    poke<int32_t>(packed, 520, 1);    // blocks
    poke<int32_t>(packed, 524, 2);    // vectors in a block
    poke<int64_t>(packed, 528, 540);  // offset of block 1
    poke<int32_t>(packed, 536, 48);   // size of block 1
    const uint8_t signature[8] = {0x0F, 0x0E, 0xFF, 0xFE, 0x12, 0x34, 0x56, 0x78};
    packed.append(reinterpret_cast<const char*>(signature), 8);
    packed.append(40, '\0');
    poke<int32_t>(packed, 540 + 8, 2);  // zlib
    compressed = put("packed.grd", packed);

    // Real files of other programs with their counts raised far beyond their data.
    std::string s6 = kestrine::testing::file_bytes(gdal_folder() / "surfer6.grd");
    poke<int16_t>(s6, 4, 32767), poke<int16_t>(s6, 6, 32767);
    surfer6 = put("surfer6.grd", s6);
    std::string s7 = kestrine::testing::file_bytes(gdal_folder() / "surfer7.grd");
    poke<int32_t>(s7, 20, kHugeColumns), poke<int32_t>(s7, 24, kHugeColumns);
    surfer7 = put("surfer7.grd", s7);
    surfer_text = put("surfer_ascii.grd",
                      replaced(kestrine::testing::file_bytes(gdal_folder() / "surfer_ascii.grd"),
                               "7 5", "1000000000 1000000000"));
    arcinfo = put("arcinfo.asc",
                  replaced(replaced(kestrine::testing::file_bytes(gdal_folder() / "arcinfo.asc"),
                                    "ncols        7", "ncols        1000000000"),
                           "nrows        5", "nrows        1000000000"));
    put("ermapper", kestrine::testing::file_bytes(gdal_folder() / "ermapper"));
    ermapper = put("ermapper.ers",
                   replaced(replaced(kestrine::testing::file_bytes(gdal_folder() / "ermapper.ers"),
                                     "NrOfLines\t= 5", "NrOfLines\t= 1000000000"),
                            "NrOfCellsPerLine\t= 7", "NrOfCellsPerLine\t= 1000000000"));
    bil = put("esri_int16.bil", kestrine::testing::file_bytes(gdal_folder() / "esri_int16.bil"));
    put("esri_int16.hdr",
        replaced(replaced(replaced(kestrine::testing::file_bytes(gdal_folder() / "esri_int16.hdr"),
                                   "NROWS          5", "NROWS          1000000000"),
                          "NCOLS          7", "NCOLS          1000000000"),
                 "TOTALROWBYTES  14", "TOTALROWBYTES  2000000000"));
    zmap = put("zmap.dat", replaced(kestrine::testing::file_bytes(gdal_folder() / "zmap.dat"),
                                    "         5,         7,", " 1000000000, 1000000000,"));
    // Binary-text grid fields read from the text of another format: 775042336 columns.
    binary_text = put("binary.grd",
                      "$$BGD" + kestrine::testing::file_bytes(gdal_folder() / "surfer_ascii.grd"));
    // A SEG-Y file with its 3600-byte header and no traces.
    segy = put("traces.sgy", std::string(3600, '\0'));
    contours = put("contours.txt", "1\n2\n0 0 1\n1000000000 1 1\n");

    // The record the header reader gives for the Geosoft grid above.
    ihdr[qel::ih::FORMAT] = qel::GRID_FORMAT_GEOSOFT;
    ihdr[qel::ih::BANDS] = 1;
    ihdr[qel::ih::DATA_OFFSET] = 512;
    ihdr[qel::ih::ELEMENT_SIZE] = 4;
    ihdr[qel::ih::SENSE] = 1;
    ihdr[qel::ih::NUMBER_TYPE] = 2;
    ihdr[qel::ih::NX] = ihdr[qel::ih::NX_OUT] = kHugeColumns;
    ihdr[qel::ih::NY] = ihdr[qel::ih::NY_OUT] = 2;
    dhdr[qel::dh::X1] = dhdr[qel::dh::OUT_X1] = kHugeColumns - 1.0;
    dhdr[qel::dh::Y1] = dhdr[qel::dh::OUT_Y1] = 1.0;
    dhdr[qel::dh::DX] = dhdr[qel::dh::DY] = dhdr[qel::dh::OUT_DX] = dhdr[qel::dh::OUT_DY] = 1.0;
    dhdr[qel::dh::DUMMY] = -1.0E32;
    dhdr[qel::dh::ZMAX] = 1.0;  // statistics to take a histogram range from
    dhdr[qel::dh::MULT] = 1.0;
    for (size_t k = 0; k < 22; ++k) shdr[k] = static_cast<float>(dhdr[k]);
    out = (dir_ / "out.grd").string();
    image = (dir_ / "out.bmp").string();
  }

  std::string put(const std::string& name, const std::string& bytes) {
    spill(dir_ / name, bytes);
    return (dir_ / name).string();
  }

  const kestrine::testing::ScratchFolder& dir_;
  std::string grid1, grid2, north, compressed, binary_text, surfer6, surfer7, surfer_text, arcinfo,
      ermapper, bil, zmap, segy, contours, out, image;
  int32_t ihdr[17] = {};
  double dhdr[22] = {};
  float shdr[22] = {};
};

// Generous scratch arguments shared by the calls; none is sized from the claimed counts.
struct Args {
  int32_t ihdr[17] = {};
  double dhdr[22] = {};
  float shdr[22] = {};
  char text[16 * 512] = {};
  int32_t histogram[4096] = {}, table[4096] = {};
  float values[64] = {}, ranges[64] = {};
  int16_t values16[64] = {};
  double x[4] = {0.5, 1.5, 2.5, 3.5}, y[4] = {0.5, 0.5, 0.5, 0.5};
  float xs[4] = {0.5f, 1.5f, 2.5f, 3.5f}, ys[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  double poltab[64] = {};
  int32_t status = 0;
};

int32_t len(const std::string& s) { return static_cast<int32_t>(s.size()); }

// One routine's call. `must_fail`: the data area is needed, so a status of 0 would be a
// success reported on a file that cannot hold the grid.
struct Call {
  const char* routine;
  bool must_fail;
  std::function<int32_t(Crafted&, Args&)> run;  // returns the routine's status
  int32_t exact = 0;  // when set, the status the file's first short read gives
};

int32_t header_convert(Crafted&, Args& a, const std::string& file, const std::string& out) {
  GRDRDH(file.c_str(), len(file), a.ihdr, a.dhdr, a.text, 512, &a.status);
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  int32_t xs = 0, ys = 0;
  int32_t st = 0;
  GRDRDG(file.c_str(), len(file), out.c_str(), len(out), a.ihdr, a.dhdr, &x0, &x1, &xs, &y0, &y1,
         &ys, &st);
  return st;
}

std::vector<Call> calls() {
  const int32_t one = 1, two = 2, zero = 0, npts = 4, nbits = 24, no_epsg = 0, huge = kHugeColumns;
  const int32_t ncol = 2;
  const float clip = 0.0f, fzero = 0.0f, fone = 1.0f;
  const double dzero = 0.0, dstep = 1.0, big_constant = 1.0E30;
  const float table2[6] = {0, 0, 0, 1, 1, 1};
  // The renderers read a whole palette, 256 rows of red, green and blue: two colours used.
  std::array<int32_t, 256 * 3> pal{};
  for (int column = 0; column < 3; ++column) pal[1 + 256 * static_cast<size_t>(column)] = 255;
  std::vector<Call> v;
  // Counts no file could back are refused before any buffer is sized from them, with
  // the status the first vector's read would give: -3000 binary, -1001 text.
  v.push_back({"GRDRDG on a $$BGD header of 7 x 10^8 columns", true,
               [](Crafted& c, Args& a) { return header_convert(c, a, c.binary_text, c.out); },
               -3000});
  v.push_back({"GRDRDG on a Surfer text header of 10^9 columns", true,
               [](Crafted& c, Args& a) { return header_convert(c, a, c.surfer_text, c.out); },
               -1001});
  for (auto member : {&Crafted::grid1, &Crafted::surfer6, &Crafted::surfer7, &Crafted::arcinfo,
                      &Crafted::ermapper, &Crafted::bil, &Crafted::zmap, &Crafted::compressed})
    v.push_back({"GRDRDH+GRDRDG", true,
                 [member](Crafted& c, Args& a) { return header_convert(c, a, c.*member, c.out); }});
  v.push_back({"GRDRDHS", false, [](Crafted& c, Args& a) {
                 GRDRDHS(c.surfer7.c_str(), len(c.surfer7), a.ihdr, a.shdr, a.text, 512, &a.status);
                 return a.status;
               }});
  v.push_back({"GRDRDGD", true, [](Crafted& c, Args& a) {
                 double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
                 int32_t xs = 0, ys = 0;
                 std::copy(std::begin(c.ihdr), std::end(c.ihdr), a.ihdr);
                 GRDRDGD(c.arcinfo.c_str(), len(c.arcinfo), c.out.c_str(), len(c.out), a.ihdr,
                         a.dhdr, &x0, &x1, &xs, &y0, &y1, &ys, &a.status);
                 return a.status;
               }});
  v.push_back({"GRDRDGS", true, [](Crafted& c, Args& a) {
                 float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
                 int32_t xs = 0, ys = 0;
                 GRDRDGS(c.grid1.c_str(), len(c.grid1), c.out.c_str(), len(c.out), a.ihdr, a.shdr,
                         &x0, &x1, &xs, &y0, &y1, &ys, &a.status);
                 return a.status;
               }});
  v.push_back({"EXPUNCOMPGRID", true, [](Crafted& c, Args& a) {
                 EXPUNCOMPGRID(c.compressed.c_str(), len(c.compressed), c.out.c_str(), len(c.out),
                               &a.status);
                 return a.status;
               }});
  v.push_back({"GEOOP", false, [=](Crafted& c, Args&) {
                 for (int32_t op : {0, 1, 2, 3, 10, 11})
                   GEOOP(&op, &big_constant, c.grid1.c_str(), len(c.grid1), c.grid2.c_str(),
                         len(c.grid2), c.out.c_str(), len(c.out));
                 return -1;
               }});
  v.push_back({"GEOFLIP", false, [](Crafted& c, Args&) {
                 GEOFLIP(c.grid1.c_str(), len(c.grid1), c.out.c_str(), len(c.out));
                 return -1;
               }});
  v.push_back({"GEOVALID", false, [](Crafted& c, Args&) {
                 GEOVALID(c.north.c_str(), len(c.north));
                 return -1;
               }});
  v.push_back({"GEOTRIM", true, [](Crafted& c, Args& a) {
                 GEOTRIM(c.grid1.c_str(), len(c.grid1), c.out.c_str(), len(c.out), &a.status);
                 return a.status;
               }});
  v.push_back({"GEOLIMITS", true, [](Crafted& c, Args& a) {
                 int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
                 GEOLIMITS(c.grid1.c_str(), len(c.grid1), &c0, &c1, &r0, &r1, &a.status);
                 return a.status;
               }});
  v.push_back({"GEOOUT", false, [=](Crafted& c, Args& a) {
                 float zmin = 0, zmax = 0;
                 const float dummy = -1.0E32f;
                 const int32_t mode = -1;  // all dummies: no caller array to read
                 GEOOUT(c.out.c_str(), len(c.out), &mode, &huge, &two, nullptr, &one, &dzero,
                        &dzero, &dstep, &dstep, &dummy, &zero, &zmin, &zmax, &a.status);
                 return -1;  // all-dummy rows need no file: surviving is the point
               }});
  v.push_back({"GEOOUTS", false, [=](Crafted& c, Args& a) {
                 float zmin = 0, zmax = 0;
                 const float dummy = -1.0E32f;
                 const int32_t mode = -1;
                 GEOOUTS(c.out.c_str(), len(c.out), &mode, &huge, &two, nullptr, &one, &fzero,
                         &fzero, &fone, &fone, &dummy, &zero, &zmin, &zmax, &a.status);
                 return -1;
               }});
  // The short-integer writer reads its cells from a unit open on a file far too short.
  for (const char* name : {"GEOOUTI2", "GEOOUTI2S"})
    v.push_back({name, true, [=](Crafted& c, Args& a) {
                   float zmin = 0, zmax = 0;
                   const int16_t dummy = -32767;
                   const int32_t offset = 512;
                   int32_t unit = FOPEN(c.grid1.c_str(), len(c.grid1), &zero);
                   if (unit <= 0) return 0;
                   if (std::string(name) == "GEOOUTI2")
                     GEOOUTI2(c.out.c_str(), len(c.out), &unit, &one, &huge, &two, nullptr, nullptr,
                              &offset, &dzero, &dzero, &dstep, &dstep, &dummy, &zero, &zmin, &zmax,
                              &a.status);
                   else
                     GEOOUTI2S(c.out.c_str(), len(c.out), &unit, &one, &huge, &two, nullptr,
                               nullptr, &offset, &fzero, &fzero, &fone, &fone, &dummy, &zero, &zmin,
                               &zmax, &a.status);
                   FCLOSE(&unit);
                   return a.status;
                 }});
  // Routines that take the working grid with the header reader's record of it.
  v.push_back({"GRDVALD", false, [=](Crafted& c, Args& a) {
                 GRDVALD(&zero, c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, nullptr, &npts, a.x,
                         a.y, a.values, &a.status);
                 return -1;
               }});
  v.push_back({"GRDVALDS", false, [=](Crafted& c, Args& a) {
                 GRDVALDS(&zero, c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, nullptr, &npts, a.x,
                          a.y, a.values, &a.status);
                 return -1;
               }});
  v.push_back({"GRDVAL", false, [=](Crafted& c, Args& a) {
                 GRDVAL(&zero, c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, nullptr, &npts, a.xs,
                        a.ys, a.values, &a.status);
                 return -1;
               }});
  v.push_back({"GRDSTAT", true, [](Crafted& c, Args& a) {
                 float lo, hi, mean, dev;
                 int32_t valid, dummies;
                 GRDSTAT(c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, &lo, &hi, &mean, &dev,
                         &valid, &dummies, &a.status);
                 return a.status;
               }});
  v.push_back({"GRDSTATS", true, [](Crafted& c, Args& a) {
                 float lo, hi, mean, dev;
                 int32_t valid, dummies;
                 GRDSTATS(c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, &lo, &hi, &mean, &dev,
                          &valid, &dummies, &a.status);
                 return a.status;
               }});
  v.push_back({"GEOLOAD", true, [](Crafted& c, Args& a) {
                 // The caller's array holds what its own record says: 8 x 8 cells.
                 int32_t ih[17] = {};
                 ih[qel::ih::NX] = ih[qel::ih::NY] = 8;
                 std::vector<float> grid(64);
                 GEOLOAD(c.grid1.c_str(), len(c.grid1), ih, a.dhdr, grid.data(), &a.status);
                 return a.status;
               }});
  v.push_back({"GRDHST", true, [=](Crafted& c, Args& a) {
                 GRDHST(c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, &clip, a.histogram,
                        &a.status);
                 return a.status;
               }});
  v.push_back({"GRDHSTS", true, [=](Crafted& c, Args& a) {
                 GRDHSTS(c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, &clip, a.histogram,
                         &a.status);
                 return a.status;
               }});
  v.push_back({"GRDHST_SUBSET", true, [=](Crafted& c, Args& a) {
                 const double x1 = 0, x2 = 1.0E9, y1 = 0, y2 = 1;
                 GRDHST_SUBSET(c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, &x1, &x2, &y1, &y2,
                               &clip, a.histogram, &a.status);
                 return a.status;
               }});
  v.push_back({"GRDHST_SUBSETS", true, [=](Crafted& c, Args& a) {
                 const float x1 = 0, x2 = 1.0E9f, y1 = 0, y2 = 1;
                 GRDHST_SUBSETS(c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, &x1, &x2, &y1, &y2,
                                &clip, a.histogram, &a.status);
                 return a.status;
               }});
  v.push_back({"GRDCUMHST", true, [=](Crafted& c, Args& a) {
                 GRDCUMHST(c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, &clip, a.histogram,
                           a.table, &a.status);
                 return a.status;
               }});
  v.push_back({"GRDCUMHSTS", true, [=](Crafted& c, Args& a) {
                 GRDCUMHSTS(c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, &clip, a.histogram,
                            a.table, &a.status);
                 return a.status;
               }});
  v.push_back({"GRDDRV", true, [](Crafted& c, Args& a) {
                 GRDDRV(c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, c.out.c_str(), len(c.out),
                        &a.status);
                 return a.status;
               }});
  v.push_back({"GRDDRVS", true, [](Crafted& c, Args& a) {
                 GRDDRVS(c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, c.out.c_str(), len(c.out),
                         &a.status);
                 return a.status;
               }});
  v.push_back({"GEO_CELL_INTERPOLATION", false, [=](Crafted& c, Args& a) {
                 int32_t logtype = 0;
                 GEO_CELL_INTERPOLATION(&zero, c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr,
                                        nullptr, &logtype, &npts, a.x, a.y, a.values, &a.status);
                 return -1;
               }});
  v.push_back({"BICUBIC_GEO_INTERPOLATION", false, [=](Crafted& c, Args& a) {
                 BICUBIC_GEO_INTERPOLATION(&zero, c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr,
                                           &huge, &two, nullptr, &npts, a.x, a.y, a.values,
                                           &a.status);
                 return -1;
               }});
  v.push_back({"BICUBIC_GEO_INTERPOLATIONS", false, [=](Crafted& c, Args& a) {
                 BICUBIC_GEO_INTERPOLATIONS(&zero, c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr,
                                            &huge, &two, nullptr, &npts, a.xs, a.ys, a.values,
                                            &a.status);
                 return -1;
               }});
  v.push_back({"XGRDVALD", false, [=](Crafted& c, Args& a) {
                 XGRDVALD(&zero, c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, nullptr, &npts, a.x,
                          a.y, a.values, &a.status);
                 return -1;
               }});
  v.push_back({"XGRDVAL", false, [=](Crafted& c, Args& a) {
                 XGRDVAL(&zero, c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, nullptr, &npts, a.xs,
                         a.ys, a.values, &a.status);
                 return -1;
               }});
  v.push_back({"XGRDVALDS", false, [=](Crafted& c, Args& a) {
                 XGRDVALDS(&zero, c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, nullptr, &npts,
                           a.x, a.y, a.values, &a.status);
                 return -1;
               }});
  v.push_back({"GRDSUB", true, [](Crafted& c, Args& a) {
                 double x1 = 0, x2 = 1.0E9, y1 = 0, y2 = 1;
                 GRDSUB(c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, c.out.c_str(), len(c.out),
                        &x1, &x2, &y1, &y2, &a.status);
                 return a.status;
               }});
  v.push_back({"GRDSUBS", true, [](Crafted& c, Args& a) {
                 float x1 = 0, x2 = 1.0E9f, y1 = 0, y2 = 1;
                 GRDSUBS(c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, c.out.c_str(), len(c.out),
                         &x1, &x2, &y1, &y2, &a.status);
                 return a.status;
               }});
  v.push_back({"GRDLOAD", true, [](Crafted& c, Args& a) {
                 int32_t ih[17];
                 std::copy(std::begin(c.ihdr), std::end(c.ihdr), ih);
                 ih[qel::ih::NX_OUT] = ih[qel::ih::NY_OUT] = 8;  // the caller's 8 x 8 array
                 std::vector<float> grid(64);
                 GRDLOAD(c.grid1.c_str(), len(c.grid1), ih, c.dhdr, grid.data(), &a.status);
                 return a.status;
               }});
  v.push_back({"GRDLOADS", true, [](Crafted& c, Args& a) {
                 int32_t ih[17];
                 std::copy(std::begin(c.ihdr), std::end(c.ihdr), ih);
                 ih[qel::ih::NX_OUT] = ih[qel::ih::NY_OUT] = 8;
                 std::vector<float> grid(64);
                 GRDLOADS(c.grid1.c_str(), len(c.grid1), ih, c.shdr, grid.data(), &a.status);
                 return a.status;
               }});
  v.push_back({"GRDRESAMP", true, [=](Crafted& c, Args& a) {
                 double x1 = 0, x2 = 1.0E9, y1 = 0, y2 = 1;
                 GRDRESAMP(c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, c.out.c_str(), len(c.out),
                           &x1, &x2, &dstep, &y1, &y2, &dstep, &a.status);
                 return a.status;
               }});
  v.push_back({"GRDRESAMPS", true, [=](Crafted& c, Args& a) {
                 const float x1 = 0, x2 = 1.0E9f, y1 = 0, y2 = 1, step = 1;
                 GRDRESAMPS(c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, c.out.c_str(),
                            len(c.out), &x1, &x2, &step, &y1, &y2, &step, &a.status);
                 return a.status;
               }});
  v.push_back({"GRDMODIFY", false, [=](Crafted& c, Args& a) {
                 GRDMODIFY(c.grid2.c_str(), len(c.grid2), &dzero, &dstep, &dzero, &dstep,
                           &a.status);
                 return -1;
               }});
  v.push_back({"GRDMODIFYS", false, [=](Crafted& c, Args& a) {
                 GRDMODIFYS(c.grid2.c_str(), len(c.grid2), &fzero, &fone, &fzero, &fone, &a.status);
                 return -1;
               }});
  const auto polygon = [](Args& a) {
    // A square around the first cells, in the table layout the polygon builders make.
    const double xs[5] = {0, 4, 4, 0, 0}, ys[5] = {0, 0, 1, 1, 0};
    int32_t npol = 5;
    const float tol = 0.0f;
    CNVPOL8(&npol, a.poltab, xs, ys, &tol);
    return npol;
  };
  v.push_back({"GRDMSK", true, [=](Crafted& c, Args& a) {
                 const int32_t npol = polygon(a);
                 GRDMSK(c.grid2.c_str(), len(c.grid2), c.ihdr, c.dhdr, &one, &npol, a.poltab, &clip,
                        &a.status);
                 return a.status;
               }});
  v.push_back({"GRDMSKS", true, [=](Crafted& c, Args& a) {
                 const int32_t npol = polygon(a);
                 GRDMSKS(c.grid2.c_str(), len(c.grid2), c.ihdr, c.shdr, &one, &npol, a.poltab,
                         &clip, &a.status);
                 return a.status;
               }});
  v.push_back({"GRID_MASK", true, [=](Crafted& c, Args& a) {
                 const int32_t npol = polygon(a);
                 const float band[2] = {0, 1};
                 GRID_MASK(c.grid2.c_str(), len(c.grid2), c.ihdr, c.dhdr, &one, band, &npol,
                           a.poltab, &clip, &a.status);
                 return a.status;
               }});
  for (const char* name : {"GRDMSKOP", "GRDMSKOPS", "GRDMSK2", "GRDMSK2S"})
    v.push_back({name, true, [=](Crafted& c, Args& a) {
                   const std::string n = name;
                   if (n == "GRDMSKOP")
                     GRDMSKOP(&one, c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, c.grid2.c_str(),
                              len(c.grid2), c.ihdr, c.dhdr, &a.status);
                   else if (n == "GRDMSKOPS")
                     GRDMSKOPS(&one, c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, c.grid2.c_str(),
                               len(c.grid2), c.ihdr, c.shdr, &a.status);
                   else if (n == "GRDMSK2")
                     GRDMSK2(&one, c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, c.grid2.c_str(),
                             len(c.grid2), c.ihdr, c.dhdr, &a.status);
                   else
                     GRDMSK2S(&one, c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, c.grid2.c_str(),
                              len(c.grid2), c.ihdr, c.shdr, &a.status);
                   return a.status;
                 }});
  v.push_back({"CONTMSK", false, [=](Crafted& c, Args& a) {
                 const int32_t npol = polygon(a);
                 CONTMSK(c.contours.c_str(), len(c.contours), c.out.c_str(), len(c.out), &one,
                         &npol, a.poltab, &clip, &a.status);
                 return -1;
               }});
  v.push_back({"CONTMSKOP", true, [=](Crafted& c, Args& a) {
                 CONTMSKOP(&one, c.contours.c_str(), len(c.contours), c.out.c_str(), len(c.out),
                           c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, &a.status);
                 return a.status;
               }});
  v.push_back({"CONTMSKG", true, [](Crafted& c, Args& a) {
                 CONTMSKG(c.contours.c_str(), len(c.contours), c.out.c_str(), len(c.out),
                          c.grid1.c_str(), len(c.grid1), c.ihdr, c.dhdr, &a.status);
                 return a.status;
               }});
  v.push_back({"CONTMSKGS", true, [](Crafted& c, Args& a) {
                 CONTMSKGS(c.contours.c_str(), len(c.contours), c.out.c_str(), len(c.out),
                           c.grid1.c_str(), len(c.grid1), c.ihdr, c.shdr, &a.status);
                 return a.status;
               }});
  v.push_back({"GRID_TO_BMP", true, [=](Crafted& c, Args& a) {
                 float zmin = 0, zmax = 1;
                 GRID_TO_BMP(c.grid1.c_str(), len(c.grid1), c.image.c_str(), len(c.image), &zero,
                             &zero, &zero, &zmin, &zmax, &zero, &ncol, pal.data(), &nbits, &no_epsg,
                             &zero, &a.status);
                 return a.status;
               }});
  v.push_back({"GRIDCOLTAB_TO_BMP", true, [=](Crafted& c, Args& a) {
                 float zmin = 0, zmax = 1;
                 GRIDCOLTAB_TO_BMP(c.grid1.c_str(), len(c.grid1), c.image.c_str(), len(c.image),
                                   &zero, &zero, &zero, &zmin, &zmax, &zero, &ncol, pal.data(),
                                   &two, table2, &no_epsg, &zero, &a.status);
                 return a.status;
               }});
  v.push_back({"GRIDSUN_TO_BMP", true, [=](Crafted& c, Args& a) {
                 float zmin = 0, zmax = 1;
                 const float s = 1.0f;
                 GRIDSUN_TO_BMP(c.grid1.c_str(), len(c.grid1), c.grid2.c_str(), len(c.grid2),
                                c.image.c_str(), len(c.image), &zero, &zero, &zero, &zmin, &zmax,
                                &zero, &ncol, pal.data(), &two, table2, &s, &s, &s, &fzero, &s,
                                &fzero, &nbits, &no_epsg, &zero, &a.status);
                 return a.status;
               }});
  v.push_back({"READ_SEGY_TRACES", true, [=](Crafted& c, Args& a) {
                 const int32_t format = 1, output = 0, start = 3600, skip = 240;
                 READ_SEGY_TRACES(c.segy.c_str(), len(c.segy), &format, &output, &start, &skip,
                                  &zero, &zero, &huge, &huge, a.values, a.values16, a.ranges,
                                  &a.status);
                 return a.status;
               }});
  v.push_back({"OPENBUFF+GETBUF", false, [=](Crafted& c, Args& a) {
                 int32_t unit = 0, position = 0, block = 0;
                 OPENBUFF(c.grid1.c_str(), len(c.grid1), &unit, &position, &block, &a.status);
                 return -1;
               }});
  v.push_back({"FOPEN+ISFILEUNIX+FINDFILEINPATH", false, [=](Crafted& c, Args& a) {
                 int32_t unit = FOPEN(c.zmap.c_str(), len(c.zmap), &zero);
                 if (unit > 0) FCLOSE(&unit);
                 ISFILEUNIX(c.surfer_text.c_str(), len(c.surfer_text));
                 FINDFILEINPATH(c.grid1.c_str(), len(c.grid1), a.text, 512);
                 unit = FCREAT(c.out.c_str(), len(c.out), &zero);
                 if (unit >= 0) FCLOSE(&unit);
                 return -1;
               }});
  return v;
}

// Bytes of address space the process holds now.
rlim_t address_space_in_use() {
  std::ifstream statm("/proc/self/statm");
  unsigned long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

TEST(CraftedHeaders, EveryFileRoutineReturnsAStatusUnderASmallAddressSpace) {
#ifdef KESTRINE_TEST_UNDER_ASAN
  GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
#else
  kestrine::testing::ScratchFolder dir;
  Crafted crafted(dir);
  for (const Call& call : calls()) {
    SCOPED_TRACE(call.routine);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Room for the routine's own work, far below the 4-byte cells the headers claim.
      const rlim_t limit = address_space_in_use() + (rlim_t{256} << 20);
      const rlimit lim{limit, limit};
      if (setrlimit(RLIMIT_AS, &lim) != 0) _exit(90);
      Args args;
      const int32_t status = call.run(crafted, args);
      if (call.exact != 0 && status != call.exact) _exit(92);
      _exit(call.must_fail && status == 0 ? 91 : 0);
    }
    int wstatus = 0;
    ASSERT_EQ(waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFEXITED(wstatus)) << "killed by signal " << WTERMSIG(wstatus);
    EXPECT_NE(WEXITSTATUS(wstatus), 91) << "success reported on a file that cannot hold the grid";
    EXPECT_NE(WEXITSTATUS(wstatus), 92) << "not the status " << call.exact;
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);
  }
#endif
}

}  // namespace
