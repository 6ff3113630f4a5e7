// Reading the EPSG definitions file: missing, cut short or damaged files fail at the
// stage that holds the fault, without sizing anything from a count the file cannot hold.
#include "epsg_tables_builder.h"

#include "qelgrid/projections/epsg_tables/epsg_definitions_file.h"

#include "support/file_bytes.h"
#include "prompt/scripted_prompt.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace qelgrid::projections;
using namespace qelgrid::testing;
using kestrine::testing::ScratchFolder;

constexpr const char* kReadMessage =
    "An error occurred while reading the EPSG definitions at stage ";

class EpsgFileReader : public ::testing::Test {
 protected:
  void SetUp() override {
    prompt_ = std::make_shared<kestrine::prompt::ScriptedPrompt>();
    kestrine::prompt::install_prompt(prompt_);
  }

  std::filesystem::path store(const std::string& bytes) {
    const auto path = folder_ / "Qel_EPSG_definitions.dat";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }

  // The stage the one message names, or -1 when there was none.
  int stage_reported() const {
    if (prompt_->texts().size() != 1) return -1;
    const std::string text = prompt_->texts()[0];
    if (text.rfind(kReadMessage, 0) != 0) return -1;
    return std::atoi(text.c_str() + std::strlen(kReadMessage));
  }

  int32_t read_into(EpsgDefinitionTables& t, const std::string& bytes) {
    prompt_ = std::make_shared<kestrine::prompt::ScriptedPrompt>();
    kestrine::prompt::install_prompt(prompt_);
    int32_t status = 0;
    read_epsg_definitions(t, store(bytes), status);
    return status;
  }

  static void put_i32(std::string& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

  ScratchFolder folder_;
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_;
};

TEST_F(EpsgFileReader, MissingFileIsStageZero) {
  int32_t status = 0;
  read_epsg_definitions(epsg_definitions(), folder_ / "absent.dat", status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(stage_reported(), 0);
  const std::string prefix = std::string(kReadMessage) + "0 : ";
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_GT(prompt_->texts()[0].size(), prefix.size());  // the reason follows
}

TEST_F(EpsgFileReader, EveryCutShortFileFailsAtTheStageItEndsIn) {
  const std::string whole = epsg_definitions_bytes(sample_epsg_tables());
  int last_stage = 1;
  std::set<int> seen;
  // Every eleventh length and the last byte: each stage's part of the sample file is
  // longer than eleven bytes, so every stage is cut somewhere.
  std::vector<size_t> cuts;
  for (size_t cut = 0; cut < whole.size(); cut += 11) cuts.push_back(cut);
  cuts.push_back(whole.size() - 1);
  for (size_t cut : cuts) {
    EpsgDefinitionTables t;
    ASSERT_EQ(read_into(t, whole.substr(0, cut)), -1) << cut;
    const int stage = stage_reported();
    ASSERT_GE(stage, last_stage) << cut;
    ASSERT_LE(stage, 11) << cut;
    last_stage = stage;
    seen.insert(stage);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EpsgDefinitionTables t;
  EXPECT_EQ(read_into(t, whole), 0);
}

TEST_F(EpsgFileReader, CutInsideTheDatumsIsStageFiveAndKeepsLaterTablesAsTheyWere) {
  const EpsgDefinitionTables sample = sample_epsg_tables();
  const std::string whole = epsg_definitions_bytes(sample);
  // Length units 4 + 38 + 43 + 42, angle units 4 + 32 + 38, ellipsoids 4 + 38 + 44,
  // prime meridians 4 + 14 + 23: the datums' count is at 328, record 1 at 364.
  ASSERT_EQ(std::memcmp(whole.data() + 328, "\x03\x00\x00\x00", 4), 0);
  EpsgDefinitionTables t = empty_epsg_tables();
  EpsgUsage former;
  former.usage_code = 77;
  add_epsg_record(t.usages, former);
  t.projected_crss.count = 9;
  // 462 leaves the 4 x 32 bytes the count of 3 needs at least, and ends inside record
  // 1, whose two texts take 78 bytes more.
  EXPECT_EQ(read_into(t, whole.substr(0, 462)), -1);
  EXPECT_EQ(stage_reported(), 5);
  EXPECT_EQ(t.length_units, sample.length_units);
  EXPECT_EQ(t.prime_meridians, sample.prime_meridians);
  EXPECT_EQ(t.datums.count, 3);
  EXPECT_EQ(t.datums.records[1].datum_code, 6283);  // read before the cut
  EXPECT_EQ(t.usages.records.at(1).usage_code, 77);
  EXPECT_EQ(t.projected_crss.count, 9);
}

struct DamageCase {
  const char* name;
  // Offset from the start (>= 0) or from the end (< 0) of the sample file, and the value.
  long offset;
  int32_t value;
  int stage;
};

class EpsgFileReaderDamage : public EpsgFileReader,
                             public ::testing::WithParamInterface<DamageCase> {};

TEST_P(EpsgFileReaderDamage, RefusedAtItsStageWithoutSizingFromIt) {
  std::string b = epsg_definitions_bytes(sample_epsg_tables());
  const DamageCase& c = GetParam();
  put_i32(b,
          c.offset >= 0 ? static_cast<size_t>(c.offset) : b.size() - static_cast<size_t>(-c.offset),
          c.value);
  EpsgDefinitionTables t;
  EXPECT_EQ(read_into(t, b), -1);
  EXPECT_EQ(stage_reported(), c.stage);
}

// The sample holds 3 projected systems and 2 index rows, so the file ends with M at
// -4 * 4 - 3 * 16 - 4 = -68, the index rows and the four slots.
INSTANTIATE_TEST_SUITE_P(
    CountsAndPositions, EpsgFileReaderDamage,
    ::testing::Values(DamageCase{"HugeLengthUnitCount", 0, 0x7FFFFFFF, 1},
                      DamageCase{"NegativeLengthUnitCount", 0, -5, 1},
                      DamageCase{"HugeDatumCount", 328, 0x40000000, 5},
                      // The text count of record 1's name becomes 0x7FFF.
                      DamageCase{"TextLongerThanTheFile", 4 + 38 + 8, 0x00007FFF, 1},
                      DamageCase{"NegativeTextLength", 4 + 38 + 8, 0x0000FFFF, 1},
                      DamageCase{"HugeIndexRowCount", -68, 0x7FFFFFFF, 10},
                      DamageCase{"NegativeIndexRowCount", -68, -1, 10},
                      DamageCase{"IndexRowBeyondTheSystems", -44, 50, 10},
                      DamageCase{"IndexRowDatumBeyondTheDatums", -20, 9, 10},
                      DamageCase{"IndexRowFilledBeyondItsSlots", -40, 3, 10},
                      DamageCase{"SlotBeyondTheSystems", -4, 4, 11},
                      DamageCase{"NegativeSlot", -8, -3, 11}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Positions that records give into the tables read before theirs: a file that names one
// outside them is refused at the stage of the record, as the index rows are, instead of
// sending the EPSG dialog past the end of a table.
TEST_F(EpsgFileReader, RecordNamingAPositionOutsideTheTablesIsRefusedAtItsStage) {
  struct Case {
    const char* what;
    std::function<void(EpsgDefinitionTables&)> damage;
    int stage;
  };
  const std::vector<Case> cases = {
      {"ellipsoid unit", [](auto& t) { t.ellipsoids.records[1].length_unit = 3; }, 3},
      {"datum ellipsoid", [](auto& t) { t.datums.records[2].ellipsoid = 254; }, 5},
      {"datum prime meridian", [](auto& t) { t.datums.records[1].prime_meridian = -1; }, 5},
      {"system datum", [](auto& t) { t.projected_crss.records[1].datum = 4; }, 9},
      {"system extent", [](auto& t) { t.projected_crss.records[2].extent = 2; }, 9},
      {"system usage", [](auto& t) { t.projected_crss.records[3].usage = 1000; }, 9},
      {"system unit", [](auto& t) { t.projected_crss.records[1].length_unit = 3; }, 9},
      {"datum index row", [](auto& t) { t.datums.records[1].index_row = 3; }, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EpsgDefinitionTables sample = sample_epsg_tables();
    c.damage(sample);
    EpsgDefinitionTables t;
    EXPECT_EQ(read_into(t, epsg_definitions_bytes(sample)), -1);
    EXPECT_EQ(stage_reported(), c.stage);
  }
  // The last position of each table is still one.
  EpsgDefinitionTables sample = sample_epsg_tables();
  sample.projected_crss.records[1].datum = sample.datums.count;
  sample.projected_crss.records[1].length_unit = sample.length_units.count;
  EpsgDefinitionTables t;
  EXPECT_EQ(read_into(t, epsg_definitions_bytes(sample)), 0);
}

TEST_F(EpsgFileReader, BytesAfterTheLastSlotAreIgnored) {
  const EpsgDefinitionTables sample = sample_epsg_tables();
  EpsgDefinitionTables t;
  EXPECT_EQ(read_into(t, epsg_definitions_bytes(sample) + "old tail of a longer file"), 0);
  EXPECT_EQ(t.crs_by_datum, sample.crs_by_datum);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(EpsgFileReader, SuccessfulReadReplacesEveryTable) {
  EpsgDefinitionTables t = sample_epsg_tables();
  add_epsg_record(t.usages, EpsgUsage{9, "x", 1, 1, 1});
  EpsgDefinitionTables small = empty_epsg_tables();
  // A system of tables that hold nothing else names no usage, extent or unit.
  EpsgProjectedCrs alone = epsg_system(2000, 0, -99999);
  alone.usage = alone.extent = alone.length_unit = 0;
  add_epsg_record(small.projected_crss, alone);
  small.crs_by_datum.assign(2, 0);
  EXPECT_EQ(read_into(t, epsg_definitions_bytes(small)), 0);
  EXPECT_EQ(t.usages.count, 0);
  EXPECT_EQ(t.usages.records.size(), 1u);
  EXPECT_EQ(t.datum_crs_index.size(), 1u);
  EXPECT_EQ(t.projected_system_codes, (std::vector<std::pair<int32_t, int32_t>>{{2000, 1}}));
}

}  // namespace
