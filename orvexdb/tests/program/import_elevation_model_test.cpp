// The survey's elevation model after imports: an electrode takes an elevation from the
// stations of other lines only inside the area they cover, an elevation a file gave is
// kept, and an import that gives readings of other lines elevations says so.
#include "../support/real_import_test_support.h"

#include "import/driver/import_file_types.h"
#include "util/runtime/program_preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

using ::testing::HasSubstr;

// A column file of one line without elevations: eight dipole-dipole readings.
std::string column_line(const std::string& label) {
  std::string text =
      "Prosys export\nLINE " + label + "\n\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tDev.\tM\tSp\tVp\tIn\n";
  for (int i = 0; i < 8; ++i) {
    const int a = 5 * i;
    text += "\t" + std::to_string(a) + "\t" + std::to_string(a + 5) + "\t" +
            std::to_string(a + 10) + "\t" + std::to_string(a + 15) +
            "\t100.0\t0.0\t1.5\t-1.0\t50.0\t100.0\n";
  }
  return text;
}

// The elevation a Res2dinv file below gives the electrode at x, as its text.
std::string file_z(int x, double base) { return std::to_string(base + x / 10.0); }
double file_z_value(int x, double base) {
  const std::string text = file_z(x, base);
  double z = 0;
  std::from_chars(text.data(), text.data() + text.size(), z);
  return z;
}

// A Res2dinv general-array file of seven dipole-dipole data whose electrodes give their
// elevations: x 0 to 45 with z = base + x / 10.
std::string general_array_with_topography(double base = 12.3) {
  std::string text =
      "Line with topography\n5.0\n11\n0\nType of measurement (0=app. resistivity,1=resistance)\n"
      "0\n7\n2\n0\n";
  auto xz = [base](int x) { return std::to_string(x) + " " + file_z(x, base); };
  for (int i = 0; i < 7; ++i) {
    const int a = 5 * i;
    text += "4 " + xz(a) + " " + xz(a + 5) + " " + xz(a + 10) + " " + xz(a + 15) + " 120.5\n";
  }
  return text + "0\n0\n0\n0\n";
}

// The elevations the file above gives each of its data, in file order.
std::vector<std::vector<double>> file_elevations(double base) {
  std::vector<std::vector<double>> z;
  for (int i = 0; i < 7; ++i) {
    const int a = 5 * i;
    z.push_back({file_z_value(a, base), file_z_value(a + 5, base), file_z_value(a + 10, base),
                 file_z_value(a + 15, base)});
  }
  return z;
}

// A Res3dinv general-array result without elevations: four dipole-dipole data on each
// of the lines at those y, x 10 to 40.
std::string res3dinv_lines(const std::vector<int>& ys) {
  std::string text =
      "Lines without z\n3\n2\nNonuniform grid\nX-location of grid lines\n0 10\n20\n"
      "Y-location of grid lines\n0\n10\n11\n0\n"
      "Type of measurement (0=app. resistivity,1=resistance)\n0\n" +
      std::to_string(4 * ys.size()) + "\n";
  for (const int y : ys)
    for (int i = 0; i < 4; ++i) {
      std::string line = "4";
      for (int k = 0; k < 4; ++k)
        line += " " + std::to_string(10 + 5 * (i + k)) + " " + std::to_string(y);
      text += line + " 100.5\n";
    }
  return text;
}

class ImportElevationModelTest : public RealImportTest {
 protected:
  // A column file of one line, imported as the Import button does.
  void import_column_line(const std::string& name, const std::string& label) {
    prompt_->queue_input("Column windows");
    import_own_file(name, column_line(label));
  }
  void import_res2dinv(const std::string& name, const std::string& text, const std::string& line) {
    import_inversion_file(kFileTypeRes2dinv, name, text, line);
  }
  // The stored C1Z..P2Z of every reading of the line, by ReadingID.
  std::map<long, std::vector<double>> elevations(const std::string& line) {
    std::map<long, std::vector<double>> z;
    auto rs = db().OpenRecordset(
        "SELECT ReadingID, C1Z, C2Z, P1Z, P2Z FROM [Readings Data Table] WHERE RxLine = ?",
        kestrine::dao::RecordsetType::Snapshot, {kestrine::dao::Value(line)});
    for (; !rs.IsEOF(); rs.MoveNext())
      z[rs.Fields(0).value().as_long()] = {
          rs.Fields(1).value().as_double(), rs.Fields(2).value().as_double(),
          rs.Fields(3).value().as_double(), rs.Fields(4).value().as_double()};
    rs.Close();
    return z;
  }
  // Local and map positions one shift apart, for the survey and the import: the files'
  // electrodes then become the survey's stations.
  void shift_to_map(double dx, double dy) {
    db().Execute("UPDATE [Transform Table] SET MapXorigin = ?, MapYorigin = ?",
                 {kestrine::dao::Value(dx), kestrine::dao::Value(dy)});
    if (survey().transforms.open) survey().transforms.rs.Requery();
    geometry::PointTransform& t = import_options().import_local_to_map_transform;
    t.active = -1;
    t.new_origin_x = dx;
    t.new_origin_y = dy;
  }
  void import_res3dinv(const std::string& name, const std::string& text) {
    import_inversion_file(kFileTypeRes3dinv, name, text);
  }
  // Lines 0N and 100N, from the files above of base 5 and 12.3, hold exactly the
  // elevations their files give.
  void expect_file_elevations_kept() {
    for (const auto& [line, base] : {std::pair{"0N", 5.0}, std::pair{"100N", 12.3}}) {
      std::vector<std::vector<double>> stored;
      for (const auto& [id, z] : elevations(line)) stored.push_back(z);
      EXPECT_EQ(stored, file_elevations(base)) << line;
    }
  }
};

// The stations of one straight line describe no surface: a line without elevations 100 m
// away keeps what its file gave, and so does a line imported after them.
TEST_F(ImportElevationModelTest, OneLineOfStationsGivesNoOtherLineAnElevation) {
  import_column_line("first.txt", "0N");
  const std::map<long, std::vector<double>> before = elevations("0N");
  ASSERT_EQ(before.size(), 8u);
  import_res2dinv("topo.dat", general_array_with_topography(), "100N");
  ASSERT_EQ(elevations("100N").size(), 7u);
  EXPECT_EQ(elevations("0N"), before);
  import_column_line("later.txt", "200N");
  for (const auto& [id, z] : elevations("200N"))
    EXPECT_EQ(z, (std::vector<double>{0, 0, 0, 0})) << id;
  EXPECT_EQ(elevations("0N"), before);
}

// Two lines that give their own elevations keep them exactly, the second imported beside
// the first.
TEST_F(ImportElevationModelTest, FileElevationsAreKeptBesideAnotherLine) {
  import_res2dinv("first.dat", general_array_with_topography(5.0), "0N");
  import_res2dinv("second.dat", general_array_with_topography(12.3), "100N");
  expect_file_elevations_kept();
}

// Two lines of stations 100 m apart describe the ground between them: a line imported
// before them without elevations takes the elevations of that surface inside the area
// they cover, and the import says so; a line beyond them is left without one, and the
// lines that gave their own keep them.
TEST_F(ImportElevationModelTest, StationsOfASurfaceGiveElevationsOnlyWhereTheyCoverTheGround) {
  util::program_preferences().UseDefaultElevation = 0;
  import_res3dinv("lines.inv", res3dinv_lines({50, 200}));
  ASSERT_EQ(elevations("50N").size(), 4u);
  ASSERT_EQ(elevations("200N").size(), 4u);
  for (const char* line : {"50N", "200N"})
    for (const auto& [id, z] : elevations(line))
      for (const double v : z) EXPECT_LT(v, -1e30) << line << " " << id;

  shift_to_map(1000, 2000);
  import_res2dinv("first.dat", general_array_with_topography(5.0), "0N");
  // The stations of one straight line describe no ground beside it.
  for (const char* line : {"50N", "200N"})
    for (const auto& [id, z] : elevations(line))
      for (const double v : z) EXPECT_LT(v, -1e30) << line << " " << id;
  import_res2dinv("second.dat", general_array_with_topography(12.3), "100N");
  // The ground there is the plane z = 5 + x / 10 + 0.073 y.
  for (const auto& [id, z] : elevations("50N")) {
    const int i = static_cast<int>(id - elevations("50N").begin()->first);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(z[k], 5 + (10 + 5 * (i + k)) / 10.0 + 0.073 * 50, 1e-3) << id << " " << k;
  }
  for (const auto& [id, z] : elevations("200N"))
    for (const double v : z) EXPECT_LT(v, -1e30) << id;
  expect_file_elevations_kept();
  ASSERT_FALSE(texts().empty());
  EXPECT_EQ(texts().back(),
            "The stored electrode elevations of 4 readings of line 50N, imported before, were "
            "changed: interpolated between the stations of the survey's other lines");

  // A line imported inside that ground takes its elevations there, and the import says so.
  import_res3dinv("more.inv", res3dinv_lines({60}));
  const std::map<long, std::vector<double>> more = elevations("60N");
  ASSERT_EQ(more.size(), 4u);
  for (const auto& [id, z] : more) {
    const int i = static_cast<int>(id - more.begin()->first);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(z[k], 5 + (10 + 5 * (i + k)) / 10.0 + 0.073 * 60, 1e-3) << id << " " << k;
  }
  EXPECT_EQ(texts().back(),
            "4 readings of line 60N took electrode elevations the file does not give, "
            "interpolated between the stations of the survey's other lines");
}

}  // namespace
}  // namespace orvex::import::testing
