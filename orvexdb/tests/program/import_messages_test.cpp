// What the import tells the user of files it cannot read and of the files it reads: an
// empty file is named empty, a file named as a Prosys binary file that is not one says
// so before what the reader its content fell to found, each file's count starts from
// nothing, and the Prosys files, which fix their units, ask for none.
#include "../support/real_import_test_support.h"

#include "support/file_bytes.h"

#include "import/readers/columns/header/column_header_scan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

class ImportMessagesTest : public RealImportTest {
 protected:
  void SetUp() override {
    RealImportTest::SetUp();
    import_window_services().ask_data_units = [this](int32_t& current, int32_t& vp) {
      ++unit_questions_;
      current = 0;
      vp = 1;
      return true;
    };
  }
  int unit_questions_ = 0;
};

TEST_F(ImportMessagesTest, AFileThatCannotBeReadSaysWhy) {
  write_file("empty.bin", "");
  write_copy("export.bin", "iris-prosys/ip_data_normal.txt");
  write_copy("export.txt", "iris-prosys/ip_data_normal.txt");
  const struct {
    const char* file;
    std::string message;
  } cases[] = {
      {"empty.bin", "Data import failed: The file empty.bin is empty"},
      {"export.bin",
       std::string("Data import failed: The file export.bin is named as an IRIS ELREC file but "
                   "is not one; read as a Column data file it gives: ") +
           import::kNoHeaderLineFound},
      // An instrument's text export says what it lacks and how to give it.
      {"export.txt", std::string("Data import failed: ") + import::kNoHeaderLineFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    prompt_->clear();
    import_own_files({c.file});
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(readings(), 0);
    // Nothing of the file is registered.
    EXPECT_EQ(row_count("Survey Data Files"), 0);
  }
  EXPECT_EQ(unit_questions_, 0);
}

// A file none of whose rows could be taken names the first row refused and why: here
// decimal commas in a file whose columns are parted by ";".
TEST_F(ImportMessagesTest, AFileWithNoRowTakenNamesTheFirstRowRefused) {
  write_file("commas.csv",
             "Syscal export\nLINE 100N\nSpa.1;Spa.2;Spa.3;Spa.4;Rho;M;Vp;In\n"
             "0,00;1,00;3,00;4,00;294,56;1,52;-1270,656;325,250\n"
             "0,00;1,00;4,00;5,00;267,33;1,09;-461,287;325,250\n");
  import_own_files({"commas.csv"});
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"Data import failed: There was no valid data read from this "
                                     "file (Line 4 refused: column 2 (Spa.2) holds 00;1, which "
                                     "is not a number)"});
  EXPECT_EQ(readings(), 0);
}

TEST_F(ImportMessagesTest, EachFileCountsItsOwnReadings) {
  write_copy("small.bin", "iris-prosys/small_data.bin");
  write_file("empty.bin", "");
  import_own_files({"small.bin"});
  EXPECT_EQ(import_window_state().count_box, "16");
  // The next file of the run shows its own count, not the one before it.
  prompt_->clear();
  import_own_files({"empty.bin"});
  EXPECT_EQ(import_window_state().count_box, "0");
}

TEST_F(ImportMessagesTest, ProsysFilesFixTheirUnits) {
  write_copy("small.bin", "iris-prosys/small_data.bin");
  write_copy("normal.bin", "iris-prosys/ip_data_normal.bin");
  write_copy("syscal.binx", "resipy-examples/syscal-bin.binx");
  prompt_->queue_input(std::nullopt);  // normal.bin joins the line of small.bin
  prompt_->queue_input("Prosys windows");
  import_own_files({"small.bin", "normal.bin"});
  prompt_->clear();
  prompt_->queue_input(std::nullopt);
  import_own_files({"syscal.binx"});
  EXPECT_EQ(readings(), 16 + 1249 + 68);
  EXPECT_EQ(unit_questions_, 0);
  // The values are those of mA and mV: row 1 of the CSV export of the .binx.
  auto rs = db().OpenRecordset(
      "SELECT TransmitterCurrent, PrimaryVoltage FROM [Readings Data Table] WHERE ReadingID = "
      "1266");
  EXPECT_NEAR(rs.Fields(0).value().as_double(), 41.906, 0.0005);
  EXPECT_NEAR(rs.Fields(1).value().as_double(), 122.95, 0.0005);
}

}  // namespace
}  // namespace orvex::import::testing
