// The grid writer and its text formats, on a small work grid held in memory: the exact
// ER Mapper header and data, the GXF and ArcInfo value lines and nulls, the ArcInfo
// refusal, the XYZ null question, what a failure leaves (nothing of the new file, the
// old file as it was), and every grid format of the table writing a small grid.
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_writer.h"

#include "grid_export_support.h"
#include "viewer_test_support.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qelgrid::gridexport {
namespace {

namespace fs = std::filesystem;
using kestrine::prompt::Answer;
using kestrine::testing::file_bytes;
using qelgrid::testing::crlf_lines;
using qelgrid::testing::MemoryGridRequest;
using qelgrid::testing::MemoryWorkGrid;

class GridTextWritersTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  std::string out(const std::string& name) const { return (home() / name).string(); }
  // The files of the folder, the test home's own folders left out.
  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(home()))
      if (!e.is_directory()) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::vector<float> floats_of(const std::string& bytes) {
  std::vector<float> v(bytes.size() / 4);
  std::memcpy(v.data(), bytes.data(), v.size() * 4);
  return v;
}

TEST_F(GridTextWritersTest, ErMapperHeaderAndDataFileNorthToSouth) {
  MemoryWorkGrid g = MemoryWorkGrid::numbered(3, 2, 25, 50);
  g.values[1] = kSampledDummy;  // south row, middle column
  MemoryGridRequest r(g, kErMapperFormat, out("survey.ers"));
  r.request.ermapper_datum = "GDA94";
  r.request.ermapper_projection = "MGA55";
  ASSERT_EQ(write_output_grid(r.request), 0);

  const std::vector<std::string> expected = {
      "DatasetHeader Begin",
      "   Version      = \"7.0\"",
      "   DataSetType= ERStorage",
      "   HeaderOffset=0",
      "   DataType= Raster",
      "   ByteOrder       =LSBFirst",
      "   CoordinateSpace Begin",
      "     Datum          = \"GDA94\"",
      "     Projection     = \"MGA55\"",
      "       CoordinateType            = EN",
      "       Units                     = \"METERS\"",
      "       Rotation                  = 0:0:0.0",
      "   CoordinateSpace End",
      "   RasterInfo Begin",
      "       CellType                  = IEEE4ByteReal",
      "       NullCellValue             = -1e+32",
      "       CellInfo Begin",
      "         Xdimension              =  25",
      "         Ydimension              =  50",
      "       CellInfo End",
      "       NrOfLines                 = 2",
      "       NrOfCellsPerLine          = 3",
      "       RegistrationCoord Begin",
      "         Eastings                =  499987.5",
      "         Northings               =  6999975",
      "       RegistrationCoord End",
      "       RegistrationCellX         =       0.",
      "       RegistrationCellY         = 2",
      "       NrOfBands                 = 1",
      "   RasterInfo End",
      "DatasetHeader End",
  };
  EXPECT_EQ(crlf_lines(home() / "survey.ers"), expected);
  // The data file is the name without extension: the north row first.
  EXPECT_EQ(floats_of(file_bytes(home() / "survey")),
            (std::vector<float>{0.25f, 1.25f, 2.25f, 10.25f, kSampledDummy, 12.25f}));
  EXPECT_EQ(folder_entries(), (std::vector<std::string>{"survey", "survey.ers"}));
  EXPECT_EQ(r.percents, (std::vector<int32_t>{50, 100}));
}

TEST_F(GridTextWritersTest, ErMapperWithoutBothTextsIsRawAndOneRowEndsAtAHundred) {
  const MemoryWorkGrid g = MemoryWorkGrid::numbered(4, 1, 10, 10);
  MemoryGridRequest r(g, kErMapperFormat, out("one.ers"));
  r.request.ermapper_datum = "WGS84";
  ASSERT_EQ(write_output_grid(r.request), 0);
  const std::vector<std::string> lines = crlf_lines(home() / "one.ers");
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[7], "     Datum          = \"RAW\"");
  EXPECT_EQ(lines[8], "     Projection     = \"RAW\"");
  EXPECT_EQ(lines[20], "       NrOfLines                 = 1");
  EXPECT_EQ(r.percents, (std::vector<int32_t>{100}));
}

TEST_F(GridTextWritersTest, GxfLinesOfFiveValuesSouthToNorthAndItsOwnNull) {
  struct Case {
    int32_t columns;
    std::vector<size_t> line_values;  // values on the lines of one row
  };
  for (const Case& c : {Case{13, {5, 5, 3}}, Case{12, {5, 5, 2}}, Case{5, {5}}}) {
    MemoryWorkGrid g = MemoryWorkGrid::numbered(c.columns, 2, 25, 25);
    g.values[0] = kSampledDummy;  // south-west cell
    MemoryGridRequest r(g, kGeosoftGxfFormat, out("g.gxf"));
    ASSERT_EQ(write_output_grid(r.request), 0);
    const std::vector<std::string> lines = crlf_lines(home() / "g.gxf");
    const std::vector<std::string> header = {
        "#POINTS ",       " " + std::to_string(c.columns) + " ",
        "#ROWS ",         " 2 ",
        "#PTSEPARATION ", " 25 ",
        "#RWSEPARATION ", " 25 ",
        "#ROTATION ",     " 0 ",
        "#SENSE ",        " 1 ",
        "#XORIGIN ",      " 500000 ",
        "#YORIGIN ",      " 7000000 ",
        "#ZMINIMUM ",     " .25 ",
        "#ZMAXIMUM ",     " " + std::to_string(c.columns + 9) + ".25 ",
        "#DUMMY ",        "-99999 ",
        "#GRID "};
    ASSERT_GE(lines.size(), header.size()) << c.columns;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + header.size()), header)
        << c.columns;
    std::vector<size_t> counts;
    for (size_t i = header.size(); i < lines.size(); ++i) counts.push_back(lines[i].size() / 14);
    std::vector<size_t> expected = c.line_values;
    expected.insert(expected.end(), c.line_values.begin(), c.line_values.end());
    EXPECT_EQ(counts, expected) << c.columns;
    // The south row first, its dummy as the null; the north row last.
    EXPECT_EQ(lines[header.size()].substr(0, 28), " -9.999900E+04  1.125000E+01") << c.columns;
    EXPECT_EQ(lines[header.size() + c.line_values.size()].substr(0, 14), "  2.500000E-01")
        << c.columns;
  }
}

TEST_F(GridTextWritersTest, ArcInfoHeaderRowsNorthToSouthAndItsNull) {
  MemoryWorkGrid g = MemoryWorkGrid::numbered(3, 2, 25, 25);
  g.values[5] = kSampledDummy;  // north-east cell
  MemoryGridRequest r(g, kArcInfoFormat, out("a.asc"));
  ASSERT_EQ(write_output_grid(r.request), 0);
  EXPECT_EQ(
      crlf_lines(home() / "a.asc"),
      (std::vector<std::string>{"ncols  3 ", "nrows  2 ", "xllcorner  499987.5 ",
                                "yllcorner  6999987.5 ", "cellsize  25 ", "nodata_value -99999 ",
                                "  2.500000E-01  1.250000E+00 -9.999900E+04",
                                "  1.025000E+01  1.125000E+01  1.225000E+01"}));
}

TEST_F(GridTextWritersTest, ArcInfoRefusesUnequalCellsWithinARelativeTolerance) {
  struct Case {
    double dx, dy;
    bool written;
  };
  for (const Case c : {Case{25, 50, false}, Case{25, 25.001, false}, Case{1e-12, 1e-12, true},
                       Case{1e-12, 1e-12 * (1 + 1e-12), true}, Case{25, 25 * (1 + 1e-12), true}}) {
    prompt_->clear();
    fs::remove(home() / "c.asc");
    MemoryWorkGrid g = MemoryWorkGrid::numbered(2, 2, c.dx, c.dy);
    MemoryGridRequest r(g, kArcInfoFormat, out("c.asc"));
    EXPECT_EQ(write_output_grid(r.request), c.written ? 0 : -1) << c.dx << " " << c.dy;
    EXPECT_EQ(fs::exists(home() / "c.asc"), c.written) << c.dx << " " << c.dy;
    EXPECT_EQ(prompt_->texts(),
              c.written ? std::vector<std::string>{}
                        : std::vector<std::string>{
                              "The output cell x and y sizes must be identical for ARC output"});
  }
}

TEST_F(GridTextWritersTest, XyzAsksAboutNullPointsAndWritesOneLinePerPoint) {
  MemoryWorkGrid g = MemoryWorkGrid::numbered(2, 2, 25, 25);
  g.values[1] = kSampledDummy;  // south-east cell
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    prompt_->clear();
    prompt_->queue_answer(answer);
    MemoryGridRequest r(g, kXyzFormat, out("points.dat"));
    ASSERT_EQ(write_output_grid(r.request), 0);
    ASSERT_EQ(prompt_->shown().size(), 1u);
    EXPECT_EQ(prompt_->shown()[0].text, "Write null data to output file?");
    EXPECT_EQ(prompt_->shown()[0].title, "Save null data");
    EXPECT_EQ(prompt_->shown()[0].buttons, kestrine::prompt::Buttons::YesNo);
    std::vector<std::string> expected = {"          X,          Y,    points",
                                         " 500000  7000000   1.025000E+01"};
    if (answer == Answer::Yes) expected.push_back(" 500025  7000000  -1.000000E+32");
    expected.push_back(" 500000  7000025   2.500000E-01");
    expected.push_back(" 500025  7000025   1.250000E+00");
    // Written under the format's own extension, whatever the chosen name had.
    EXPECT_EQ(crlf_lines(home() / "points.xyz"), expected) << (answer == Answer::Yes);
    EXPECT_FALSE(fs::exists(home() / "points.dat"));
  }
}

TEST_F(GridTextWritersTest, DummyCellsStayDummiesInEveryTextFormat) {
  MemoryWorkGrid g = MemoryWorkGrid::numbered(3, 3, 25, 25);
  g.values[4] = kSampledDummy;  // the middle cell
  struct Case {
    int32_t code;
    const char* name;
    const char* null_text;  // how each writes the middle cell
  };
  for (const Case& c : {Case{kGeosoftGxfFormat, "d.gxf", " -9.999900E+04"},
                        Case{kArcInfoFormat, "d.asc", " -9.999900E+04"},
                        Case{kXyzFormat, "d.xyz", " -1.000000E+32"}}) {
    prompt_->queue_answer(Answer::Yes);
    MemoryGridRequest r(g, c.code, out(c.name));
    ASSERT_EQ(write_output_grid(r.request), 0) << c.name;
    const std::string text = file_bytes(home() / c.name);
    size_t count = 0;
    for (size_t p = text.find(c.null_text); p != std::string::npos;
         p = text.find(c.null_text, p + 1))
      ++count;
    EXPECT_EQ(count, 1u) << c.name;
  }
  MemoryGridRequest ers(g, kErMapperFormat, out("d.ers"));
  ASSERT_EQ(write_output_grid(ers.request), 0);
  EXPECT_EQ(floats_of(file_bytes(home() / "d"))[4], kSampledDummy);
}

TEST_F(GridTextWritersTest, AHeaderThatCannotBeWrittenIsReportedAndLeavesNothing) {
  const MemoryWorkGrid g = MemoryWorkGrid::numbered(2, 2, 25, 25);
  MemoryGridRequest r(g, kGeosoftGxfFormat, out("missing/g.gxf"));
  int rows = 0;
  r.request.sample_row = g.sampler(&rows);
  EXPECT_EQ(write_output_grid(r.request), -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while writing the grid header: ", 0), 0u)
      << prompt_->texts()[0];
  EXPECT_EQ(rows, 0);
  EXPECT_TRUE(r.percents.empty());
}

TEST_F(GridTextWritersTest, ARowThatCannotBeReadLeavesTheOldFilesAsTheyWere) {
  const MemoryWorkGrid g = MemoryWorkGrid::numbered(3, 3, 25, 25);
  std::ofstream(home() / "kept") << "old data";
  std::ofstream(home() / "kept.ers") << "old header";
  MemoryGridRequest r(g, kErMapperFormat, out("kept.ers"));
  r.request.ermapper_datum = "WGS84";
  r.request.ermapper_projection = "SUTM54";
  int calls = 0;
  r.request.sample_row = [&calls, inner = g.sampler()](auto&&... a) {
    return ++calls == 2 ? -1 : inner(a...);
  };
  EXPECT_THROW(write_output_grid(r.request), std::runtime_error);
  EXPECT_EQ(file_bytes(home() / "kept"), "old data");
  EXPECT_EQ(file_bytes(home() / "kept.ers"), "old header");
  EXPECT_EQ(folder_entries(), (std::vector<std::string>{"kept", "kept.ers"}));
}

// Every format of the table that the grid writer writes reaches its writer: a small grid
// is written whole under the format's own files, none of them empty.
TEST_F(GridTextWritersTest, EveryGridWriterFormatWritesASmallGrid) {
  const MemoryWorkGrid g = MemoryWorkGrid::numbered(3, 2, 25, 25);
  for (const GridOutputFormatRecord* f : grid_output_formats()) {
    if (f->grid_writer == nullptr) continue;
    SCOPED_TRACE(f->code);
    const std::string name = out("every" + std::to_string(f->code) + ".x");
    MemoryGridRequest r(g, f->code, name);
    r.request.ermapper_datum = "WGS84";
    r.request.ermapper_projection = "SUTM54";
    r.request.epsg_code = 32754;
    prompt_->clear();
    ASSERT_EQ(write_output_grid(r.request), 0);
    ASSERT_FALSE(r.percents.empty());
    EXPECT_EQ(r.percents.back(), 100);
    const std::vector<fs::path> files = written_grid_files(name, f->code);
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
      ASSERT_TRUE(fs::exists(file)) << file;
      EXPECT_GT(fs::file_size(file), 0u) << file;
    }
  }
}

TEST_F(GridTextWritersTest, WrittenFilesOfEachFormat) {
  EXPECT_EQ(written_grid_path("/maps/survey.ers", kErMapperFormat), "/maps/survey");
  EXPECT_EQ(written_grid_files("/maps/survey.ers", kErMapperFormat),
            (std::vector<fs::path>{"/maps/survey", "/maps/survey.ers"}));
  EXPECT_EQ(written_grid_files("/maps/grid.dat", kArcInfoFormat),
            (std::vector<fs::path>{"/maps/grid.asc"}));
  EXPECT_EQ(written_grid_files("/maps/grid", kXyzFormat),
            (std::vector<fs::path>{"/maps/grid.xyz"}));
  EXPECT_TRUE(written_grid_files("/maps/grid.bil", kBilRasterFormat).empty());
}

}  // namespace
}  // namespace qelgrid::gridexport
