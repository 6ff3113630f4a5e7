// The datum transform list: merging by name and by values, its order, the built-in
// defaults with their parameter blocks, the settings values and the transform file, and
// the inverse of a transform.
#include "projection_lists_fixture.h"

#include "qelgrid/projections/datum_transforms/datum_transform_file.h"
#include "qelgrid/projections/datum_transforms/datum_transforms.h"
#include "qelgrid/projections/projection_settings.h"

#include "support/comma_locale.h"
#include "support/file_bytes.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace qelgrid::projections;

DatumTransformRecord datum_record(const std::string& name, double dx,
                                  const std::string& description = "") {
  DatumTransformRecord r;
  define_datum_transform(r, name, description, dx, -51.51, 139.061, -0.292, -0.443, -0.277, -0.191);
  return r;
}

DatumTransformRecord agd84_record() {
  DatumTransformRecord r;
  define_datum_transform(r, "AGD84 to GDA 94", "AGD84 to GDA 94", -117.763, -51.51, 139.061, -0.292,
                         -0.443, -0.277, -0.191);
  return r;
}

class DatumTransformsTest : public qelgrid::testing::ProjectionListsTest {
 protected:
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= datum_transforms().count; ++i)
      out.push_back(datum_transforms().entries[static_cast<std::size_t>(i)].name);
    return out;
  }
  static void add_all(const std::vector<DatumTransformRecord>& records) {
    for (const auto& r : records) {
      int32_t position = 0;
      ASSERT_EQ(add_datum_transform(r, position), 0) << r.name;
    }
  }
};

TEST_F(DatumTransformsTest, AddMergesByNameAndByValues) {
  struct Case {
    const char* what;
    std::vector<DatumTransformRecord> before;
    DatumTransformRecord added;
    int32_t position;
    int32_t status;
    std::vector<std::string> after;
    const char* gone;  // a stored key the add deletes
    const char* kept;  // a stored key that must stay
  };
  const std::vector<Case> cases = {
      {"blank name",
       {datum_record("ABC", 1)},
       datum_record("  ", 2),
       -1,
       -1,
       {"ABC"},
       nullptr,
       "ABC"},
      {"none in any case", {}, datum_record("nOnE", 2), -1, -1, {}, nullptr, nullptr},
      {"first add", {}, datum_record("abc", 1), 1, 0, {"abc"}, nullptr, "abc"},
      {"same name, equal values",
       {datum_record("ABC", 1)},
       datum_record("abc", 1.005),
       -1,
       -1,
       {"ABC"},
       nullptr,
       "ABC"},
      {"same name, other values",
       {datum_record("ABC", 1), datum_record("XYZ", 2)},
       datum_record("abc", 5),
       1,
       0,
       {"abc", "XYZ"},
       nullptr,
       "ABC"},
      {"other name, equal values: renamed in place, not re-sorted",
       {datum_record("ABC", 1), datum_record("XYZ", 2)},
       datum_record("ZZZ", 1),
       1,
       0,
       {"ZZZ", "XYZ"},
       "ABC",
       "ZZZ"},
      // Two entries of equal values would be one after the next load of the list: the
      // entry of the name takes the values, and the other entry goes.
      {"equal values ahead of an entry of the same name: that entry is replaced",
       {datum_record("ABC", 1), datum_record("XYZ", 2)},
       datum_record("xyz", 1),
       1,
       0,
       {"xyz"},
       "ABC",
       "xyz"},
      {"equal values behind an entry of the same name: that entry is replaced",
       {datum_record("ABC", 2), datum_record("XYZ", 1), datum_record("ZZZ", 3)},
       datum_record("abc", 1),
       1,
       0,
       {"abc", "ZZZ"},
       "XYZ",
       "ZZZ"},
      {"equal values ahead of an equal entry of the same name: refused",
       {datum_record("ABC", 1), datum_record("XYZ", 1.015)},
       datum_record("xyz", 1.008),
       -1,
       -1,
       {"ABC", "XYZ"},
       nullptr,
       "ABC"},
      {"sorts by upper case",
       {datum_record("ABD", 1)},
       datum_record("abc", 2),
       1,
       0,
       {"abc", "ABD"},
       nullptr,
       "ABD"},
      {"between two",
       {datum_record("A", 1), datum_record("C", 2)},
       datum_record("b", 3),
       2,
       0,
       {"A", "b", "C"},
       nullptr,
       nullptr},
      {"after all",
       {datum_record("A", 1), datum_record("B", 2)},
       datum_record("c", 3),
       3,
       0,
       {"A", "B", "c"},
       nullptr,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_projection_lists();
    add_all(c.before);
    int32_t position = 0;
    EXPECT_EQ(add_datum_transform(c.added, position), c.status);
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(names(), c.after);
    if (c.gone) {
      EXPECT_EQ(stored(kDatumTransformSection, c.gone), "<none>");
    }
    if (c.kept) {
      EXPECT_NE(stored(kDatumTransformSection, c.kept), "<none>");
    }
    if (c.position > 0) {
      const auto& entry = datum_transforms().entries[static_cast<std::size_t>(c.position)];
      EXPECT_EQ(entry.dx, c.added.dx);
      EXPECT_EQ(entry.parameters[0], c.added.dx);  // the block is computed
      EXPECT_NEAR(entry.parameters[7], 1 - 0.191e-6, 1e-12);
    }
    EXPECT_TRUE(prompt_->texts().empty());
  }
}

TEST_F(DatumTransformsTest, TheFirstAddMakesNoneWithTheIdentityAndTheListGrows) {
  std::vector<DatumTransformRecord> many;
  for (int i = 39; i >= 0; --i) many.push_back(datum_record("T" + std::to_string(100 + i), i));
  add_all(many);
  const auto& none = datum_transforms().entries[0];
  EXPECT_EQ(none.name, "None");
  const std::array<double, 17> identity = {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (std::size_t k = 0; k < identity.size(); ++k) EXPECT_EQ(none.parameters[k], identity[k]);
  ASSERT_EQ(datum_transforms().count, 40);
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(names()[static_cast<std::size_t>(i)], "T" + std::to_string(100 + i));
}

TEST_F(DatumTransformsTest, DefaultsCarryTheirBlocksSettingsAndFile) {
  datum_transforms().file = (folder_ / "datum.csv").string();
  create_default_datum_transforms();
  ASSERT_EQ(names(), (std::vector<std::string>{"AGD84 to GDA 94", "AGD66 to GDA 94"}));
  const auto& agd84 = datum_transforms().entries[1];
  const auto& agd66 = datum_transforms().entries[2];
  EXPECT_NEAR(agd84.parameters[7], 1 - 0.191e-6, 1e-12);
  EXPECT_NEAR(agd66.parameters[7], 1 - 0.29e-6, 1e-12);
  EXPECT_NEAR(agd84.parameters[9], -0.277 * 4.84813681109536e-6, 1e-15);  // m12 = sin z
  EXPECT_EQ(agd66.dz, 137.784);
  EXPECT_EQ(agd66.rz, -0.234);
  EXPECT_EQ(stored(kDatumTransformSection, "AGD84 to GDA 94"),
            "-117.763;-51.51; 139.061;-.292;-.443;-.277;-.191;AGD84 to GDA 94");
  EXPECT_EQ(stored(kDatumTransformSection, "AGD66 to GDA 94"),
            "-117.808;-51.536; 137.784;-.303;-.446;-.234;-.29;AGD66 to GDA 94");
  EXPECT_EQ(kestrine::testing::file_bytes(folder_ / "datum.csv"),
            "Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc,Description\r\n"
            "AGD84 to GDA 94,-117.7630,-51.5100,139.0610,-2.9200e-01,-4.4300e-01,-2.7700e-01,"
            "-0.1910,AGD84 to GDA 94\r\n"
            "AGD66 to GDA 94,-117.8080,-51.5360,137.7840,-3.0300e-01,-4.4600e-01,-2.3400e-01,"
            "-0.2900,AGD66 to GDA 94\r\n");
}

TEST_F(DatumTransformsTest, FileFieldsAndDescriptionsKeepTheirSeparators) {
  DatumTransformRecord r = datum_record(" Grid, \"old\" ", 2.5, "from A, to B; 1990");
  r.sc = 0;
  EXPECT_EQ(datum_transform_line(r),
            "\"Grid, \"\"old\"\"\",2.5000,-51.5100,139.0610,-2.9200e-01,-4.4300e-01,-2.7700e-01,"
            "0.0000,\"from A, to B; 1990\"");
  int32_t position = 0;
  ASSERT_EQ(add_datum_transform(r, position), 0);
  EXPECT_EQ(stored(kDatumTransformSection, "Grid, \"old\""),
            "2.5;-51.51; 139.061;-.292;-.443;-.277; 0;from A, to B; 1990");
  // An empty description is stored as the name, in the list too.
  ASSERT_EQ(add_datum_transform(datum_record("Plain", 9), position), 0);
  EXPECT_EQ(datum_transforms().entries[static_cast<std::size_t>(position)].description, "Plain");
  EXPECT_EQ(stored(kDatumTransformSection, "Plain").substr(0, 7), "9;-51.5");
}

TEST_F(DatumTransformsTest, NothingToWriteOrAFailedWriteKeepsTheOldFile) {
  const auto path = folder_ / "datum.csv";
  std::ofstream(path) << "old";
  write_datum_transform_file(path.string());  // nothing listed: the file stays
  EXPECT_EQ(kestrine::testing::file_bytes(path), "old");
  create_default_datum_transforms();  // no file place yet: nothing written
  EXPECT_EQ(kestrine::testing::file_bytes(path), "old");
  // A place that cannot be written: the failure is shown, nothing is left behind.
  datum_transforms().file = (folder_ / "missing" / "datum.csv").string();
  create_default_datum_transforms();
  const auto locked = folder_ / "missing" / "datum.csv";
  EXPECT_FALSE(std::filesystem::exists(locked));
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(
      prompt_->texts()[0].rfind("An error occurred while writing the datum transform file: ", 0),
      0u);
}

TEST_F(DatumTransformsTest, TransformWithALineBreakIsLeftOutOfTheFileAndNamed) {
  // The reader ends a line at a lone CR: written, "Two\rlines" would read back as a
  // transform of another name, and a description's line break would part its line.
  add_all({datum_record("Kept", 1), datum_record("Two\rlines", 2),
           datum_record("Described", 3, "first\nsecond")});
  const auto path = folder_ / "datum.csv";
  write_datum_transform_file(path.string());
  EXPECT_EQ(kestrine::testing::file_bytes(path),
            "Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc,Description\r\n"
            "Kept,1.0000,-51.5100,139.0610,-2.9200e-01,-4.4300e-01,-2.7700e-01,-0.1910,Kept\r\n");
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"These datum transforms were not written to " + path.string() +
                                     ", as a line break in their name or description would part "
                                     "their line: Described, Two lines"});
}

// A file whose later line gives a listed name the values of another entry reads as one
// entry of those values, so that the file written from the list reads back as the same list.
TEST_F(DatumTransformsTest, AFileWrittenFromTheListReadsBackAsTheList) {
  const auto path = folder_ / "read.csv";
  std::ofstream(path, std::ios::binary) << "Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc\r\n"
                                           "star,1,2,3,0,0,0,0\r\n"
                                           "r,1,2,3,1,2,3,0\r\n"
                                           "r,1,2,3,0,0,0,0\r\n";
  int32_t status = 1;
  read_datum_file(path.string(), status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(names(), std::vector<std::string>{"r"});
  EXPECT_EQ(datum_transforms().entries[1].rx, 0.0);
  const auto written = folder_ / "written.csv";
  write_datum_transform_file(written.string());
  reset_projection_lists();
  read_datum_file(written.string(), status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(names(), std::vector<std::string>{"r"});
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(DatumTransformsTest, InversionUndoesTheTransform) {
  DatumTransformRecord r = agd84_record();
  invert_datum_transform(r);
  const double expected[] = {117.7634, 51.5097, -139.0608};
  const double got[] = {r.dx, r.dy, r.dz};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], expected[k], 5e-5);
  EXPECT_EQ(r.rx, 0.292);
  EXPECT_EQ(r.ry, 0.443);
  EXPECT_EQ(r.rz, 0.277);
  EXPECT_NEAR(r.sc, 0.191000, 5e-7);
  EXPECT_EQ(r.name, "AGD84 to GDA 94");

  // Forward then inverse moves a geocentric point in Australia by less than 0.01 mm.
  const DatumTransformRecord forward = [] {
    DatumTransformRecord f = agd84_record();
    define_datum_block(f);
    return f;
  }();
  const auto apply = [](const DatumTransformRecord& t, const std::array<double, 3>& x) {
    const auto& p = t.parameters;
    std::array<double, 3> y{};
    for (int i = 0; i < 3; ++i)
      y[static_cast<std::size_t>(i)] =
          p[7] * (p[8 + 3 * i] * x[0] + p[9 + 3 * i] * x[1] + p[10 + 3 * i] * x[2]) + p[i];
    return y;
  };
  const std::array<double, 3> point = {-4052051.7643, 4212836.2017, -2545106.0245};
  const auto back = apply(r, apply(forward, point));
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(back[k], point[k], 1e-5);

  invert_datum_transform(r);
  EXPECT_EQ(r.rx, forward.rx);
  EXPECT_EQ(r.ry, forward.ry);
  EXPECT_EQ(r.rz, forward.rz);
  EXPECT_NEAR(r.sc, forward.sc, 1e-9);
  EXPECT_NEAR(r.dx, forward.dx, 1e-3);
  EXPECT_NEAR(r.dy, forward.dy, 1e-3);
  EXPECT_NEAR(r.dz, forward.dz, 1e-3);
}

}  // namespace

namespace {

// A user's comma-decimal locale changes neither the stored values nor the file lines.
TEST(CommaLocaleProjectionTexts, StoredValuesAndFileLinesKeepThePoint) {
  qelgrid::projections::DatumTransformRecord r = agd84_record();
  kestrine::coordinates::CoordinateSystemRecord system;
  system.central_latitude.value = -0.292;
  const std::string line = qelgrid::projections::datum_transform_line(r);
  const std::string value = qelgrid::projections::datum_transform_value(r);
  const std::string system_value = qelgrid::projections::coordinate_system_value(system);
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  EXPECT_EQ(qelgrid::projections::datum_transform_line(r), line);
  EXPECT_EQ(qelgrid::projections::datum_transform_value(r), value);
  EXPECT_EQ(qelgrid::projections::coordinate_system_value(system), system_value);
  EXPECT_EQ(value, "-117.763;-51.51; 139.061;-.292;-.443;-.277;-.191;AGD84 to GDA 94");
}

}  // namespace
