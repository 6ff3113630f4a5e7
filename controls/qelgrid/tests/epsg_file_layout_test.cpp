// The byte layout of the EPSG definitions file, which other installs of the system read:
// record sizes, texts, flags, the slot-0 records and the writer's refusals.
#include "epsg_tables_builder.h"

#include "qelgrid/projections/epsg_tables/epsg_definitions_file.h"

#include "support/file_bytes.h"
#include "prompt/scripted_prompt.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using namespace qelgrid::projections;
using namespace qelgrid::testing;
using kestrine::testing::file_bytes;
using kestrine::testing::ScratchFolder;

constexpr size_t kEmptySetBytes = 546;

std::shared_ptr<kestrine::prompt::ScriptedPrompt> layout_prompt() {
  auto p = std::make_shared<kestrine::prompt::ScriptedPrompt>();
  kestrine::prompt::install_prompt(p);
  return p;
}

int32_t layout_i32(const std::string& b, size_t at) {
  int32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

TEST(EpsgFileLayout, AllEmptySetIsNineCountsSlotZeroRecordsOneIndexRowAndOneSlot) {
  const std::string b = epsg_definitions_bytes(empty_epsg_tables());
  ASSERT_EQ(b.size(), kEmptySetBytes);
  // Counts at the start of each table, after the slot-0 record of the table before.
  const size_t table_starts[] = {0, 42, 78, 120, 138, 174, 296, 346, 368};
  for (size_t at : table_starts) EXPECT_EQ(layout_i32(b, at), 0) << at;
  EXPECT_EQ(b.substr(522), std::string(24, '\0'));  // M, the one index row, the one slot
}

struct FixedBytesCase {
  const char* table;
  std::function<void(EpsgDefinitionTables&)> add_one_record;
  size_t fixed_bytes;
};

class EpsgFileRecordBytes : public ::testing::TestWithParam<FixedBytesCase> {};

TEST_P(EpsgFileRecordBytes, RecordWithEmptyTextsTakesItsFixedBytes) {
  EpsgDefinitionTables t = empty_epsg_tables();
  GetParam().add_one_record(t);
  size_t extra_slot = 0;
  if (t.projected_crss.count > 0) {
    t.crs_by_datum.assign(static_cast<size_t>(t.projected_crss.count) + 1, 0);
    extra_slot = 4;
  }
  EXPECT_EQ(epsg_definitions_bytes(t).size(), kEmptySetBytes + GetParam().fixed_bytes + extra_slot);
}

INSTANTIATE_TEST_SUITE_P(
    EveryTable, EpsgFileRecordBytes,
    ::testing::Values(
        FixedBytesCase{"length_units",
                       [](auto& tables) { add_epsg_record(tables.length_units, {}); }, 38},
        FixedBytesCase{"angle_units", [](auto& tables) { add_epsg_record(tables.angle_units, {}); },
                       32},
        FixedBytesCase{"ellipsoids", [](auto& tables) { add_epsg_record(tables.ellipsoids, {}); },
                       38},
        FixedBytesCase{"prime_meridians",
                       [](auto& tables) { add_epsg_record(tables.prime_meridians, {}); }, 14},
        FixedBytesCase{"datums", [](auto& tables) { add_epsg_record(tables.datums, {}); }, 32},
        FixedBytesCase{"transformations",
                       [](auto& tables) { add_epsg_record(tables.transformations, {}); }, 118},
        FixedBytesCase{"extents", [](auto& tables) { add_epsg_record(tables.extents, {}); }, 46},
        FixedBytesCase{"usages", [](auto& tables) { add_epsg_record(tables.usages, {}); }, 18},
        FixedBytesCase{"projected_crss",
                       [](auto& tables) { add_epsg_record(tables.projected_crss, {}); }, 150}),
    [](const auto& case_info) { return std::string(case_info.param.table); });

TEST(EpsgFileLayout, TextIsInt16CountAndWindows1252Bytes) {
  EpsgDefinitionTables t = empty_epsg_tables();
  add_epsg_record(t.length_units, EpsgLengthUnit{9001, 7, "caf\xC3\xA9", "", "", 1, 1, 1});
  const std::string b = epsg_definitions_bytes(t);
  // Count, slot 0, then code and MapInfo unit of record 1.
  const size_t name_at = 4 + 38 + 8;
  EXPECT_EQ(b.substr(name_at, 6), std::string("\x04\x00"
                                              "caf\xE9",
                                              6));
  EXPECT_EQ(b.substr(name_at + 6, 4), std::string(4, '\0'));  // two empty texts
  EXPECT_EQ(b.size(), kEmptySetBytes + 38 + 4);
}

TEST(EpsgFileLayout, CharactersOutsideTheCodePageAreStoredConverted) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xCE\xA9 datum", std::string("\x07\x00? datum", 9)},  // Greek capital omega
      {"\xE2\x80\x94", std::string("\x01\x00\x97", 3)},       // em dash is 0x97 in 1252
      {"", std::string("\x00\x00", 2)},
  };
  for (const auto& [name, stored] : cases) {
    EpsgDefinitionTables t = empty_epsg_tables();
    add_epsg_record(t.prime_meridians, EpsgPrimeMeridian{8901, name, 0});
    const std::string b = epsg_definitions_bytes(t);
    EXPECT_EQ(b.substr(120 + 4 + 14 + 4, stored.size()), stored) << name;
  }
}

TEST(EpsgFileLayout, FlagsAreInt16MinusOneWithNoPaddingBeforeTheNextInt32) {
  EpsgDefinitionTables t = empty_epsg_tables();
  EpsgTransformation tf;
  tf.reverse_op = -1;
  tf.source_crs_code = 0x01020304;
  tf.usable = 0;
  add_epsg_record(t.transformations, tf);
  std::string b = epsg_definitions_bytes(t);
  // Record 1 of the transformations: code, two texts, method code, method name.
  const size_t flag_at = 174 + 4 + 118 + 14;
  EXPECT_EQ(b.substr(flag_at, 6), std::string("\xFF\xFF\x04\x03\x02\x01", 6));

  t = empty_epsg_tables();
  EpsgProjectedCrs s;
  s.supported = -1;
  s.param_unit_code = 9001;
  add_epsg_record(t.projected_crss, s);
  t.crs_by_datum.assign(2, 0);
  b = epsg_definitions_bytes(t);
  const size_t supported_at = 368 + 4 + 150 + 52;
  EXPECT_EQ(b.substr(supported_at, 6), std::string("\xFF\xFF\x29\x23\x00\x00", 6));
}

TEST(EpsgFileLayout, TablesThatDoNotMatchTheirCountsAreNotWritten) {
  EpsgDefinitionTables t = sample_epsg_tables();
  t.datums.count += 1;
  EXPECT_THROW(epsg_definitions_bytes(t), std::invalid_argument);
  t = sample_epsg_tables();
  t.crs_by_datum.pop_back();
  EXPECT_THROW(epsg_definitions_bytes(t), std::invalid_argument);
}

struct RefusalCase {
  const char* name;
  std::function<void(EpsgDefinitionTables&)> change;
};

class EpsgFileWriterRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(EpsgFileWriterRefusal, StatusMinusOneNoMessageFileUntouched) {
  const auto prompt = layout_prompt();
  ScratchFolder folder;
  const auto path = folder / "Qel_EPSG_definitions.dat";
  { std::ofstream(path, std::ios::binary) << "old contents"; }
  EpsgDefinitionTables t = sample_epsg_tables();
  GetParam().change(t);
  int32_t status = 0;
  write_epsg_definitions(t, path, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(prompt->shown().empty());
  EXPECT_EQ(file_bytes(path), "old contents");
}

INSTANTIATE_TEST_SUITE_P(NothingToStore, EpsgFileWriterRefusal,
                         ::testing::Values(RefusalCase{"NoProjectedSystem",
                                                       [](auto& tables) {
                                                         tables.projected_crss.count = 0;
                                                         tables.projected_crss.records.resize(1);
                                                         tables.crs_by_datum.resize(1);
                                                       }},
                                           RefusalCase{"NoDatumIndexRow",
                                                       [](auto& tables) {
                                                         tables.datum_index_rows = 0;
                                                         tables.datum_crs_index.resize(1);
                                                       }}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(EpsgFileWriter, WriteThenReadGivesTheSameTablesAndTheCodeList) {
  ScratchFolder folder;
  const auto path = folder / "Qel_EPSG_definitions.dat";
  const EpsgDefinitionTables written = sample_epsg_tables();
  int32_t status = 0;
  write_epsg_definitions(written, path, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(file_bytes(path), epsg_definitions_bytes(written));

  EpsgDefinitionTables read;
  read_epsg_definitions(read, path, status);
  ASSERT_EQ(status, 0);
  EpsgDefinitionTables expected = written;
  expected.projected_system_codes = {{28355, 1}, {32755, 2}, {28356, 3}};
  EXPECT_EQ(read, expected);
}

TEST(EpsgFileWriter, ProgramTablesGoThroughTheSameFile) {
  ScratchFolder folder;
  const auto path = folder / "Qel_EPSG_definitions.dat";
  epsg_definitions() = sample_epsg_tables();
  int32_t status = 0;
  write_epsg_definitions(path, status);
  ASSERT_EQ(status, 0);
  reset_epsg_definitions();
  read_epsg_definitions(path, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(epsg_definitions().projected_crss.count, 3);
  EXPECT_EQ(epsg_definitions().datums.records[1].datum_name, "Geocentric Datum of Australia 1994");
}

TEST(EpsgFileWriter, LongerOldFileIsTruncated) {
  ScratchFolder folder;
  const auto path = folder / "Qel_EPSG_definitions.dat";
  { std::ofstream(path, std::ios::binary) << std::string(100000, 'x'); }
  const EpsgDefinitionTables t = sample_epsg_tables();
  int32_t status = 0;
  write_epsg_definitions(t, path, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(file_bytes(path), epsg_definitions_bytes(t));
}

TEST(EpsgFileWriter, WriteErrorShowsTheSaveMessage) {
  const auto prompt = layout_prompt();
  ScratchFolder folder;
  int32_t status = 0;
  write_epsg_definitions(sample_epsg_tables(), folder / "no such folder" / "defs.dat", status);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(prompt->texts().size(), 1u);
  EXPECT_EQ(prompt->texts()[0].rfind("An error occurred while saving the EPSG definitions : ", 0),
            0u)
      << prompt->texts()[0];
  EXPECT_GT(prompt->texts()[0].size(),
            std::strlen("An error occurred while saving the EPSG definitions : "));
}

TEST(EpsgFileWriter, TextTooLongForItsCountWordIsAnErrorNotACorruptFile) {
  const auto prompt = layout_prompt();
  ScratchFolder folder;
  const auto path = folder / "defs.dat";
  EpsgDefinitionTables t = sample_epsg_tables();
  t.transformations.records[1].remarks = std::string(40000, 'r');
  int32_t status = 0;
  write_epsg_definitions(t, path, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(prompt->texts().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
