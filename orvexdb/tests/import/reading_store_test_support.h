// A survey database with its recordsets open, as imports find it, and readings of a
// dipole-dipole line with their import dipoles, for the reading-store tests.
#pragma once

#include "../support/survey_db_test_support.h"

#include "db/readings/electrode_location_index.h"
#include "db/readings/reading_record.h"
#include "dbmaint/survey/survey_open_close.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/store/reading_blobs.h"
#include "import/store/reading_store.h"
#include "import/store/reading_store_state.h"
#include "processing/processing_state.h"
#include "util/dates/day_count.h"

#include <cstring>
#include <string>
#include <vector>

namespace orvex::import::testing {

using db::reading_index;
using db::ReadingWithTexts;
using kestrine::dao::Bytes;
using kestrine::dao::Value;

class ReadingStoreTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    db().Execute(
        "CREATE TABLE [Drillhole Collars] (ID COUNTER, HoleID TEXT(255), HoleNumber DOUBLE, X "
        "DOUBLE, "
        "Y DOUBLE, RL SINGLE, MapX DOUBLE, MapY DOUBLE, EOH SINGLE, Azimuth SINGLE, Dip SINGLE)");
    list_file_tables();
    int32_t status = 0;
    dbmaint::open_db_tables(survey(), status);
    ASSERT_EQ(status, 0);
    import_options().import_array_name = "Dipole-Dipole";
  }

  // A dipole-dipole reading of line 100N with C1 at x0 (C2 +50, P1 +150, P2 +200), its
  // import dipoles set to the same local positions and no map positions.
  ReadingWithTexts surface_reading(double x0) {
    ReadingWithTexts r;
    r.ArrayTypeName = "Dipole-Dipole";
    r.DataType = 1;
    r.UseReading = r.UseRes = r.UseIP = -1;
    r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = "100N";
    r.TxLineNumber = r.Tx2LineNumber = r.RxLineNumber = r.Rx2LineNumber = 100;
    r.C1 = x0;
    r.C2 = x0 + 50;
    r.P1 = x0 + 150;
    r.P2 = x0 + 200;
    r.C1X = r.C1;
    r.C2X = r.C2;
    r.P1X = r.P1;
    r.P2X = r.P2;
    r.C1Y = r.C2Y = r.P1Y = r.P2Y = 100;
    r.TxDipole = r.RxDipole = r.Dipole = 50;
    r.Component = "Ex";
    r.reset_measured_values(0);
    set_dipoles(r);
    return r;
  }
  static void set_dipoles(const ReadingWithTexts& r) {
    ImportState& s = import_state();
    s.import_tx_dipole.Line = s.import_rx_dipole.Line = r.RxLine;
    s.import_tx_dipole.LineNumber = s.import_rx_dipole.LineNumber = r.RxLineNumber;
    const std::pair<ImportElectrode*, double> electrodes[] = {
        {&s.import_tx_dipole.ElectrodeA, r.C1X},
        {&s.import_tx_dipole.ElectrodeB, r.C2X},
        {&s.import_rx_dipole.ElectrodeA, r.P1X},
        {&s.import_rx_dipole.ElectrodeB, r.P2X}};
    for (const auto& [e, x] : electrodes) {
      e->X = x;
      e->Y = 100;
      e->Z = 0;
      e->MapX = e->MapY = db::kNullValue;
    }
  }
  static void set_map_positions(double x, double y) {
    ImportState& s = import_state();
    for (ImportElectrode* e : {&s.import_tx_dipole.ElectrodeA, &s.import_tx_dipole.ElectrodeB,
                               &s.import_rx_dipole.ElectrodeA, &s.import_rx_dipole.ElectrodeB}) {
      e->MapX = x;
      e->MapY = y;
    }
  }
  // A CSEM reading at the frequency whose window holds `value` in values 3 to 6, with
  // base frequency 2.
  static ReadingWithTexts csem_reading(float frequency, float value) {
    ReadingWithTexts r;
    r.ArrayTypeName = "CSEM";
    r.DataType = 2;
    r.TxLine = r.RxLine = "T";
    r.Component = "Ex";
    r.C1 = 12.3456;
    r.C2 = 100;
    r.P1 = 200;
    r.P2 = 300;
    r.CSEMFrequency = frequency;
    r.NumSamples = 6;
    r.ReadingData.resize(6);
    for (int v = 1; v <= 6; ++v)
      for (int32_t w = 1; w <= 6; ++w) r.ReadingData.at(v, w) = -1e32f;
    const int32_t w = csem_frequency_window(frequency, 2);
    for (int v = 3; v <= 6; ++v) r.ReadingData.at(v, w) = value;
    set_dipoles(r);
    return r;
  }
  // Value v of window w holds v * 100 + w.
  static db::DecayMatrix numbered_decay(int32_t windows) {
    db::DecayMatrix m;
    m.resize(windows);
    for (int v = 1; v <= 6; ++v)
      for (int32_t w = 1; w <= windows; ++w) m.at(v, w) = static_cast<float>(v * 100 + w);
    return m;
  }
  // The current window set: n windows of width 10 from 5 ms.
  static void use_window_set(int32_t n) {
    processing::TimeWindowSet& set = processing::current_window_set();
    set = {};
    set.Name = "Test " + std::to_string(n);
    set.NumWindows = n;
    set.FirstDelay = 0;
    for (int32_t i = 0; i < n; ++i) {
      set.Windows.push_back(5.0f + 10.0f * static_cast<float>(i));
      set.Widths.push_back(10.0f);
    }
  }
  static float float_at(const Bytes& blob, size_t i) {
    float f = 0;
    std::memcpy(&f, blob.data() + 4 * i, 4);
    return f;
  }

  // Stores through the store with a file of type `file_type`; returns the status.
  int32_t store(int32_t owner, ReadingWithTexts& r, int32_t file_type = 1, int16_t add_new = -1,
                int16_t interactive = 0, int16_t by_table = 0, int32_t downhole = 0,
                int32_t part = 0) {
    int32_t status = 99;
    store_data_record(owner, 1, file_type, add_new, interactive, by_table, downhole, part, r,
                      status);
    return status;
  }
  int32_t store(int32_t owner, ReadingWithTexts&& r, int32_t file_type = 1, int16_t add_new = -1,
                int16_t interactive = 0) {
    return store(owner, r, file_type, add_new, interactive);
  }
  kestrine::dao::Recordset last_row() {
    return db().OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY ReadingID DESC");
  }
};

}  // namespace orvex::import::testing
