// Column files read end to end as the import reads them: the header scan, the column
// mapping through the alias table, the reading builder and the geometry set-up all real,
// the readings and station positions handed to recording sinks, the prompt scripted, the
// progress bar and the yields recorded.
#pragma once

#include "../support/util_test_support.h"

#include "db/readings/reading_records_state.h"
#include "dbmaint/locations/location_state.h"
#include "import/completion/reading_geometry.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/data/column_data_reader.h"
#include "import/readers/columns/header/column_header_scan.h"
#include "import/readers/columns/mapping/column_mapping_install.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/window/import_window_state.h"
#include "processing/processing_state.h"
#include "util/runtime/event_pump.h"

#include "progress/recording_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::import::testing {

// One call of the reading store as the reader made it.
struct StoredColumnReading {
  db::ReadingWithTexts reading;
  int16_t add_new = 0;
  int16_t window_messages = 0;
};

struct StoredStation {
  std::string line;
  double station = 0;
  double x = 0, y = 0, z = 0;
};

class ColumnDataReaderTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    previous_progress_ = kestrine::progress::install_progress(progress_);
    util::install_event_pump([this] { ++yields_; });
    // Every paced yield runs, so that the yields counted do not hang on the clock.
    util::set_paced_yield_interval(std::chrono::milliseconds(0));
    sinks_.bulk_write = false;
    sinks_.clock = [] { return 44927.5; };
    sinks_.store_reading = [this](int32_t&, int16_t add_new, int16_t window_messages,
                                  db::ReadingWithTexts& r, int32_t& status) {
      stored_.push_back({r, add_new, window_messages});
      status = store_answer_;
    };
    sinks_.store_location = [this](std::string_view line, double station, double, double, double x,
                                   double y, double z, int32_t& count) {
      stations_.push_back({std::string(line), station, x, y, z});
      ++count;
    };
  }
  void TearDown() override {
    util::reset_event_pump();
    kestrine::progress::install_progress(previous_progress_);
    UtilTest::TearDown();
  }

  // The header scan, then (when it passed) the data, as the column file reader runs them.
  ReaderCall read(const std::string& text, int32_t action) {
    ReaderCall call = scan_only(text, action);
    if (!call.error_text.empty() || call.status < 0) return call;
    read_data(call, text);
    return call;
  }
  ReaderCall scan_only(const std::string& text, int32_t action) {
    stream_.clear();
    stream_.str(text);
    ReaderCall call;
    call.action = action;
    call.file = &stream_;
    call.owner = 7;
    scan_data_file_header(call);
    scan_message_ = call.error_text;
    return call;
  }
  // The data pass alone, over the text the scan read.
  void read_data(ReaderCall& call, const std::string& text) {
    stream_.clear();
    stream_.str(text);
    call.file = &stream_;
    read_column_data_file(call, sinks_);
  }

  // The Tx and Rx lines as the import window gives them.
  static void give_import_lines(const std::string& line, double number) {
    for (ImportDipole* d : {&import_state().import_tx_dipole, &import_state().import_rx_dipole}) {
      d->LineFixed = -1;
      d->Line = line;
      d->LineNumber = number;
    }
  }

  // Every state a file leaves for the next back to new, between the cases of a table.
  static void fresh_reader_state() {
    reset_import_state();
    reset_import_options();
    processing::current_window_set() = processing::TimeWindowSet{};
    db::current_reading() = db::ReadingWithTexts{};
    import_window_state().text_pane.clear();
    dump_reader_state().import_listing_text.clear();
  }

  static const std::string& pane() { return import_window_state().text_pane; }

  ColumnReadingSinks sinks_;
  std::vector<StoredColumnReading> stored_;
  std::vector<StoredStation> stations_;
  int32_t store_answer_ = 0;
  int32_t yields_ = 0;
  std::string scan_message_;
  std::string stream_text_;
  std::shared_ptr<kestrine::progress::RecordingProgress> progress_ =
      std::make_shared<kestrine::progress::RecordingProgress>();

 private:
  std::istringstream stream_;
  std::shared_ptr<kestrine::progress::Progress> previous_progress_;
};

}  // namespace orvex::import::testing
