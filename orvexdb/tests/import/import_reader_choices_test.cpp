// The import window's choices reach a reader as the value its call holds, taken as the
// run started: a reader that uses a choice reads by that value, whatever the window's
// control says when the reader starts or becomes while it reads.
#include "../support/elrec_binary_test_support.h"

#include "import/readers/elrec/elrec_coordinate_choices.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orvex::import::testing {
namespace {

using ReaderChoicesTest = ElrecBinaryTest;

TEST_F(ReaderChoicesTest, TheSwapOfElrecCoordinatesIsTheOneTheRunTook) {
  reset_elrec_coordinate_choices();
  // Stations from the record's first four coordinates; swapped, from the next four.
  ProsysRecord record;
  record.coordinates = {10, 20, 30, 40, 1, 2, 3, 4};
  const std::array<double, 4> as_given{10, 20, 30, 40};
  const std::array<double, 4> swapped{1, 2, 3, 4};
  const struct {
    const char* reader;
    int32_t code;
    std::string bytes;
  } readers[] = {
      {"ELREC 212 (signature records)", 212, signature_file(212, {record, record, record})},
      {"ELREC 220 (Prosys records)", 220, prosys_file({record, record, record})},
  };
  for (const auto& r : readers) {
    for (const bool taken : {false, true}) {
      SCOPED_TRACE(std::string(r.reader) + (taken ? ", swap taken" : ", no swap taken"));
      // The window shows the other choice as the reader starts, and changes back and
      // forth after every reading.
      bool& control = import_window_state().controls.swap_elrec_coordinate_order;
      control = !taken;
      std::vector<std::array<double, 4>> placed;
      import_state().import_file_type = r.code;
      std::istringstream file(r.bytes);
      ReaderCall call;
      call.action = kScan;
      call.file = &file;
      call.choices.swap_elrec_coordinate_order = taken;
      call.reading_geometry = [&](int32_t& status) {
        const ImportState& s = import_state();
        placed.push_back(
            {s.import_tx_dipole.ElectrodeA.Station, s.import_tx_dipole.ElectrodeB.Station,
             s.import_rx_dipole.ElectrodeA.Station, s.import_rx_dipole.ElectrodeB.Station});
        control = !control;
        status = 0;
      };
      read_elrec_file(call);
      EXPECT_EQ(call.status, 0);
      ASSERT_EQ(placed.size(), 3u);
      for (std::size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(placed[i], taken ? swapped : as_given) << "reading " << i + 1;
    }
  }
}

TEST_F(ReaderChoicesTest, TheListingOfAShownFileStopsWhereTheRunsChoiceSays) {
  const std::string bytes = prosys_file(std::vector<ProsysRecord>(40));
  const struct {
    std::size_t shown;
    bool stops;
  } cases[] = {{0, false}, {2000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("shown characters " + std::to_string(c.shown));
    reader_choices_.shown_listing_characters = c.shown;
    std::istringstream file(bytes);
    const ReaderCall call = read_stream(220, file);
    EXPECT_EQ(call.reading_counter, 40) << "every reading is read and counted";
    EXPECT_EQ(pane().find("The listing stops here") != std::string::npos, c.stops);
  }
}

}  // namespace
}  // namespace orvex::import::testing
