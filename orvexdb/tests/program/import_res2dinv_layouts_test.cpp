// The Res2dinv layouts a crew meets, through the inversion-result import: the general
// array in the forms the programs write it (a "Type of data" caption, the sub-array line
// left out, IP and error estimates) imports with every datum where the file puts it; a
// standard-array file is refused by the name of its layout, with what to do.
#include "../support/real_import_test_support.h"

#include "import/driver/import_file_types.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace orvex::import::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Three multi-gradient data: C1 and C2 fixed, the receiver dipole moving along.
const char* const kGradientData =
    "4   -80.00     0.00    64.00     0.00   -64.00     0.00   -48.00     0.00      107.294904\n"
    "4   -80.00     0.00    64.00     0.00   -48.00     0.00   -32.00     0.00       11.848927\n"
    "4   -80.00     0.00    64.00     0.00   -32.00     1.50   -16.00     2.50        8.904815\n";

class Res2dinvLayoutsTest : public RealImportTest {
 protected:
  // C1, C2, P1, P2 and their elevations and the resistivity of every stored reading, in
  // the order stored.
  std::vector<std::vector<double>> stored() {
    std::vector<std::vector<double>> rows;
    auto rs = db().OpenRecordset(
        "SELECT C1, C2, P1, P2, C1Z, C2Z, P1Z, P2Z, ApparentResistivity FROM [Readings Data "
        "Table] ORDER BY ReadingID");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      std::vector<double> row;
      for (int k = 0; k < 9; ++k) row.push_back(rs.Fields(k).value().as_double());
      rows.push_back(row);
    }
    rs.Close();
    return rows;
  }
  // The positions and elevations exactly, a positive resistivity to the precision it is
  // kept in (how a negative one is stored is the reading store's rule, not the layout's).
  void expect_stored(const std::vector<std::vector<double>>& expected) {
    const std::vector<std::vector<double>> rows = stored();
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      for (size_t k = 0; k < 8; ++k) EXPECT_EQ(rows[i][k], expected[i][k]) << i << " " << k;
      if (expected[i][8] > 0) {
        EXPECT_NEAR(rows[i][8], expected[i][8], 1e-6 * expected[i][8]) << i;
      }
    }
  }
};

// The general-array header in each form the programs write; every one stores the same
// three data at the file's positions and elevations.
TEST_F(Res2dinvLayoutsTest, GeneralArrayHeadersImportEveryDatum) {
  const struct {
    const char* what;
    std::string header;
  } cases[] = {
      {"multi-gradient, \"Type of data\"",
       "MG line\n2.0\n11\n15\nType of data(0=apparent resistivity,1=resistance)\n0\n3\n2\n0\n"},
      {"sub-array line left out",
       "MG line\n2.0\n11\nType of measurement (0=app. resistivity,1=resistance)\n0\n3\n2\n0\n"},
      {"\"Type of data\" with error estimates",
       "MG line\n2.0\n11\n15\nType of data(0=apparent resistivity,1=resistance)\n0\n3\n2\n0\n"
       "Error estimate for data present\nType of error estimate (0=same unit as data)\n0\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db().Execute("DELETE FROM [Readings Data Table]");
    prompt_->clear();
    std::string data = kGradientData;
    // With error estimates each datum carries one after its value.
    if (std::string(c.what).find("error") != std::string::npos) {
      std::string with_errors;
      std::istringstream in(data);
      for (std::string line; std::getline(in, line);) with_errors += line + " 0.5\n";
      data = with_errors;
    }
    import_inversion_file(kFileTypeRes2dinv, "mg" + std::to_string(++n) + ".dat",
                          c.header + data + "0\n0\n0\n0\n", "0N");
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().back(), "Inversion import complete: 3 readings stored");
    expect_stored({{-80, 64, -64, -48, 0, 0, 0, 0, 107.294904},
                   {-80, 64, -48, -32, 0, 0, 0, 0, 11.848927},
                   {-80, 64, -32, -16, 0, 0, 1.5, 2.5, 8.904815}});
  }
}

// The published general-array files (multi-gradient with its "Type of data" line, and
// one with IP): every datum, each at the electrodes its line gives.
TEST_F(Res2dinvLayoutsTest, PublishedGeneralArrayFilesImportWhole) {
  const struct {
    const char* name;
    int first_data_line;
    size_t data;
    const char* notes;  // what the summary names after the count
  } cases[] = {
      // Its data 66 and 86 give a negative apparent resistivity.
      {"resipy-examples/res2dinv-multigradient.dat", 10, 742,
       "\r\n2 readings with a negative apparent resistivity: stored as its absolute value, "
       "with the resistivity off"},
      {"resipy-examples/res2dinv-ipgeneral.dat", 13, 228, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    prompt_->clear();
    const std::string file = kestrine::testing::testdata(c.name).string();
    import_inversion_path(kFileTypeRes2dinv, file, "0N");
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().back(), "Inversion import complete: " + std::to_string(c.data) +
                                  " readings stored" + c.notes);
    std::ifstream in(file);
    std::vector<std::vector<double>> expected;
    int line_number = 0;
    for (std::string line; std::getline(in, line);) {
      if (++line_number < c.first_data_line || expected.size() == c.data) continue;
      std::istringstream fields(line);
      double count = 0, x[4], z[4], rho = 0;
      fields >> count;
      for (int k = 0; k < 4; ++k) fields >> x[k] >> z[k];
      fields >> rho;
      // The store puts each dipole's lower station first, with its elevation.
      for (const int a : {0, 2})
        if (x[a] > x[a + 1]) {
          std::swap(x[a], x[a + 1]);
          std::swap(z[a], z[a + 1]);
        }
      expected.push_back({x[0], x[1], x[2], x[3], z[0], z[1], z[2], z[3], rho});
    }
    ASSERT_EQ(expected.size(), c.data);
    expect_stored(expected);
  }
}

// A standard-array file is refused by the name of its layout, with what the user can do,
// and nothing of it is stored.
TEST_F(Res2dinvLayoutsTest, StandardArrayFilesAreRefusedByTheirLayout) {
  std::string pole_pole =
      "Blocks Model\n1.00\n2\nRemote electrodes included\nC2 remote electrode X, Y and Z "
      "location\n-25.000,10.000,0.0\nP2 remote electrode X, Y and Z location\n60.000,0.000,0.0\n"
      "Exact Geometric factor used\n3\n1\n0\n";
  for (int i = 0; i < 3; ++i) pole_pole += std::to_string(i) + ".50 1.00 10.13\n";
  import_inversion_file(kFileTypeRes2dinv, "pp.dat", pole_pole + "0\n0\n0\n0\n", "0N");
  EXPECT_EQ(readings(), 0);
  ASSERT_FALSE(texts().empty());
  const std::string refused = texts().front();
  EXPECT_THAT(refused, HasSubstr("pole-pole data with remote electrodes in the standard-array "
                                 "layout (array code 2)"));
  EXPECT_THAT(refused, HasSubstr("convert the file to the general-array layout"));
  EXPECT_THAT(texts().back(), Not(HasSubstr("complete")));

  prompt_->clear();
  import_inversion_path(
      kFileTypeRes2dinv,
      kestrine::testing::testdata("resipy-examples/res2dinv_PolePole.DAT").string(), "0N");
  EXPECT_EQ(readings(), 0);
  ASSERT_FALSE(texts().empty());
  EXPECT_THAT(texts().front(), HasSubstr("pole-pole data with remote electrodes"));
}

}  // namespace
}  // namespace orvex::import::testing
