// What the import window's Import button says of a file it cannot read, over small files
// written here in the layouts of formats the program has no reader for and in layouts no
// format has: one message that names what the file's first lines hold, why the import
// stops, and how the readings can come in through the column import; nothing of the
// file is stored or registered.
#include "../support/real_import_test_support.h"

#include "import/driver/file_layout_refusal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class ImportRefusalsTest : public RealImportTest {
 protected:
  // The one message of the file's run; the file left nothing behind.
  std::string refusal_of(const std::string& name, const std::string& text) {
    prompt_->clear();
    import_own_file(name, text);
    EXPECT_EQ(readings(), 0);
    EXPECT_EQ(row_count("Survey Data Files"), 0);
    const std::vector<std::string> shown = texts();
    EXPECT_EQ(shown.size(), 1u);
    return shown.empty() ? std::string() : shown.front();
  }
  static std::string advice() { return std::string(column_import_advice()); }
};

// BERT's unified data format (pyGIMLi, BERT): the electrode count, a "# x z" line naming
// the coordinates, one line per electrode, then the data count, a "# a b m n ..." line
// naming the data columns and one line per datum.
constexpr const char* kBert =
    "6\n# x z\n0 0\n1 0\n2 0\n3 0\n4 0\n5 0\n"
    "3\n# a b m n rhoa k\n1 2 3 4 103.2 18.85\n2 3 4 5 98.7 18.85\n3 4 5 6 101.5 18.85\n0\n";

// An MPT DAS-1 text export: "#" settings, "!" column notes, the electrode table between
// "#elec_start" and "#elec_end" (cable,electrode numbers), then the data between
// "#data_start" and "#data_end" (A, B, M and N as cable,electrode).
constexpr const char* kDas1 =
    "#Project_Name Riverbank\n#Project_Time 20200514_093011\n#Instrument DAS-1\n"
    "#TIPDly 100\n#TW01 20\n#TW02 40\n"
    "#elec_start\n!Cbl# El# Elec-X Elec-Y Elec-Z Terrn-Z Type El.Num\n"
    "1,1 0 0 0 0 Surface 1\n1,2 1 0 0 0 Surface 2\n1,3 2 0 0 0 Surface 3\n"
    "1,4 3 0 0 0 Surface 4\n#elec_end\n"
    "#data_start\n!num A B M N V/I,Ohm Dev. Vab Dev. IP_W1 Dev. IP_W2 Dev. I\n"
    "!                    Ohm    %   V    %   mV/V  %  mV/V  %  mA\n"
    "1 1,1 1,2 1,3 1,4 12.3 0.1 1.2 0.2 8.1 0.5 6.2 0.4 98.0 20200514_093511\n"
    "#data_end\n";

// A BGS PRIME ".tab" export: "Prime" on its first line, a header of tab-parted settings,
// then the measurements under column names that end in ":".
std::string prime_tab() {
  std::string text = "PRIME data export\t3001_CAN\n";
  for (int i = 1; i <= 24; ++i)
    text += "setting_" + std::to_string(i) + ":\t" + std::to_string(i * 10) + "\n";
  text +=
      "measurement_num:\tpt_p1_no:\tpt_p2_no:\tpt_c1_no:\tpt_c2_no:\tpt_calc_res:\t"
      "pt_calc_res_error:\tpt_meas_applied_voltage:\n"
      "1\t3\t4\t1\t2\t12.5\t0.1\t48\n2\t4\t5\t2\t3\t11.9\t0.1\t48\n";
  return text;
}

// An Electra ".ele" file: "#" headings with their values on the next line, the electrode
// positions (x, y, z tab-parted), then the "#Meas." table of A, B, M and N with a line
// of units under its names.
constexpr const char* kElectra =
    "# Configuration name\nWenner 4\n# Total enabled electrodes\n4\n"
    "0.0\t0.0\t0.0\n1.0\t0.0\t0.0\n2.0\t0.0\t0.0\n3.0\t0.0\t0.0\n"
    "# Total samples time on\n20\n# Total enabled measurements\n1\n"
    "#Meas.\tA\tB\tM\tN\tK/(2pi)\tI(AB)\tV(MN)\n\t\t\t\t\t[m]\t[mA]\t[mV]\n"
    "1\t1\t4\t2\t3\t1.0\t50.0\t120.0\n";

// A Lippmann 4-Point Light ".tx0" file: "*" header lines, the "* Electrode [n] x y z"
// positions, the remote electrodes, then the "* Data *" table under a "*" line of names.
constexpr const char* kLippmann =
    "* Data file >demo.tx0<  * 1/1/2024\n"
    "* Measuring device * type = LGM 4-Point Light 10W\n"
    "* Electrode positions ******************************\n"
    "* Electrode [  1] x y z (m) =       0.000       0.000       0.000\n"
    "* Electrode [  2] x y z (m) =       1.000       0.000       0.000\n"
    "* Electrode [  3] x y z (m) =       2.000       0.000       0.000\n"
    "* Electrode [  4] x y z (m) =       3.000       0.000       0.000\n"
    "* Remote electrode positions ***********************\n"
    "* Data *********************************************\n"
    "*  num  A  B  M  N      I       U     dU  U90  dU90    rho   phi   f  n nAB\n"
    "*                      mA      mV\n"
    "     1  1  4  2  3   50.0   120.0   0.1  0.0  0.0   15.1   0.0  1.0 1 1\n";

TEST_F(ImportRefusalsTest, AFileOfAFormatWithoutAReaderIsNamedAsThatFormat) {
  const struct {
    const char* file;
    std::string text;
    const char* named;
  } cases[] = {
      {"survey.ohm", kBert, "a BERT unified data file"},
      {"riverbank.Data", kDas1, "an MPT DAS-1 data file"},
      {"3001_CAN.tab", prime_tab(), "a BGS PRIME data file"},
      {"wenner.ele", kElectra, "an Electra data file"},
      {"demo.tx0", kLippmann, "a Lippmann .tx0 data file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string shown = refusal_of(c.file, c.text);
    EXPECT_THAT(shown, StartsWith(std::string("Data import failed: The file ") + c.file + " is " +
                                  c.named + " ("));
    EXPECT_THAT(shown, HasSubstr("), a format the import does not read. Its data name the "
                                 "electrodes by number: put each electrode's position, from "));
    EXPECT_THAT(shown, HasSubstr(advice()));
  }
  // The whole message, once.
  EXPECT_EQ(refusal_of("survey.ohm", kBert),
            "Data import failed: The file survey.ohm is a BERT unified data file (a count of "
            "electrodes with their \"# x y z\" positions, then a count of data with their "
            "\"# a b m n\" lines), a format the import does not read. Its data name the "
            "electrodes by number: put each electrode's position, from the position lines of "
            "its first block, in the columns instead. " +
                advice());
}

// A file of no format at all is described by the shape of its first lines, wherever the
// import gave up on it: the detection, a reader that gave no reason of its own, or a
// reader that read no reading.
TEST_F(ImportRefusalsTest, AFileNoReaderTakesIsDescribedByItsFirstLines) {
  const struct {
    const char* file;
    const char* text;
    std::string message;
  } cases[] = {
      {"numbers.txt", "1 2 3\n4 5 6\n",
       "Data import failed: The file numbers.txt was not imported: it is in no format the "
       "import reads: its first lines are 2 lines of 3 numbers each. " +
           advice()},
      {"hashes.txt", "# comment\nM M M\n1 2 3\n4 5 6\n",
       "Data import failed: The file hashes.txt could not be read as an IRIS ELREC file: its "
       "first lines are a line beginning with \"#\" (\"# comment\"), a line of text "
       "(\"M M M\") and 2 lines of 3 numbers each. " +
           advice()},
      {"stars.txt", "* comment\n* more\nM M\n1 2 3\n4 5 6\n",
       "Data import failed: There was no valid data read from this file; read as an IRIS "
       "ELREC file, its first lines are 2 lines beginning with \"*\", the first "
       "\"* comment\", a line of text (\"M M\") and 2 lines of 3 numbers each. " +
           advice()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(refusal_of(c.file, c.text), c.message);
  }
  // A file whose name alone gives its format (a Geosoft database) that cannot be opened
  // keeps the detection's own message, not a description of its bytes.
  const std::string database = refusal_of("broken.gdb", "not a database\n");
  EXPECT_THAT(database, Not(HasSubstr("Data import failed")));
}

}  // namespace
}  // namespace orvex::import::testing
