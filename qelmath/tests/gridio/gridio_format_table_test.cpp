// The format table and its driver records agree: each record carries its line's code,
// codes and names are unique, and the probe order keeps the loose checks last.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gridio/formats/grid_driver.h"

namespace {

using qel::gridio::GridDriver;

TEST(GridFormatTable, EveryRecordCarriesTheCodeOfItsLine) {
  const auto drivers = qel::gridio::grid_drivers();
  const auto codes = qel::gridio::grid_driver_codes();
  ASSERT_EQ(drivers.size(), codes.size());
  EXPECT_EQ(static_cast<int32_t>(drivers.size()), qel::NUM_GRID_FORMATS);
  std::set<int32_t> seen_codes;
  std::set<std::string> seen_names;
  for (size_t i = 0; i < drivers.size(); ++i) {
    const GridDriver& d = *drivers[i];
    SCOPED_TRACE(std::string(d.format.name));
    EXPECT_EQ(d.format.code, codes[i]);
    EXPECT_GT(d.format.code, qel::GRID_FORMAT_NONE);
    EXPECT_TRUE(seen_codes.insert(d.format.code).second);
    EXPECT_TRUE(seen_names.insert(std::string(d.format.name)).second);
    EXPECT_FALSE(d.format.filter.empty());
    EXPECT_EQ(qel::gridio::find_grid_driver(d.format.code), &d);
    EXPECT_EQ(qel::find_grid_format(d.format.code), &d.format);
  }
  EXPECT_EQ(qel::gridio::find_grid_driver(qel::GRID_FORMAT_NONE), nullptr);
  EXPECT_EQ(qel::gridio::find_grid_driver(qel::NUM_GRID_FORMATS + 1), nullptr);
}

TEST(GridFormatTable, RecordsAreCompleteForWhatTheyClaim) {
  for (const GridDriver* d : qel::gridio::grid_drivers()) {
    SCOPED_TRACE(std::string(d->format.name));
    // A format the reader can identify has a parser and a way to its header file.
    if (d->probe != nullptr || d->extension != nullptr) {
      EXPECT_NE(d->parse, nullptr);
      EXPECT_NE(d->header_file, nullptr);
    }
    // The conversion reads what a store names; images go through the row routines.
    if (d->cells.store != nullptr) {
      EXPECT_NE(d->cells.read, nullptr);
    }
    if (d->image) {
      EXPECT_EQ(d->cells.store, nullptr);
    }
    EXPECT_EQ(qel::is_image_format(d->format.code), d->image);
  }
  EXPECT_TRUE(qel::is_image_format(qel::GRID_FORMAT_PCI));
  EXPECT_FALSE(qel::is_image_format(qel::GRID_FORMAT_GEOSOFT));
  EXPECT_FALSE(qel::is_image_format(qel::GRID_FORMAT_NONE));
}

TEST(GridFormatTable, LooseProbesComeAfterEveryStrictOne) {
  bool loose_seen = false;
  for (const GridDriver* d : qel::gridio::grid_drivers()) {
    if (d->probe == nullptr) continue;
    SCOPED_TRACE(std::string(d->format.name));
    if (loose_seen) {
      EXPECT_TRUE(d->loose_probe);
    }
    loose_seen = loose_seen || d->loose_probe;
  }
  EXPECT_TRUE(loose_seen);
}

}  // namespace
