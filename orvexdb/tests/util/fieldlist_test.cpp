// Field lists of import sources: Geosoft channels through a GX double, binary table
// headers, tables of an import database, and entries numbered from 1.
#include "../support/util_test_support.h"
#include "../support/gx_database_double.h"

#include "gx/gx_api.h"
#include "gx/gx_session.h"
#include "util/sources/field_list.h"

#include <map>

namespace orvex::util::testing {
namespace {

namespace gx = kestrine::gx;

// A database of channels: name -> (symbol, type, columns, array size); names listed
// that are not channels have no symbol.
class FakeGx : public gx::NotInstalledGx {
 public:
  struct Channel {
    int32_t symbol, type, columns, array_size;
  };
  std::vector<std::string> listed;
  std::map<std::string, Channel> channels;
  int destroyed = 0;
  int32_t seen_session = -1, seen_database = -1;

  int32_t Std_Create_GEO(std::string_view, std::string_view, int32_t, int32_t, int32_t) override {
    return 77;
  }
  int32_t Std_Create_LST(int32_t session, int32_t width) override {
    seen_session = session;
    EXPECT_EQ(width, 512);
    return 5;
  }
  void Std_SymbLST_DB(int32_t, int32_t database, int32_t list, int32_t type) override {
    seen_database = database;
    EXPECT_EQ(list, 5);
    EXPECT_EQ(type, 2);
  }
  int32_t Std_iSize_LST(int32_t, int32_t) override { return static_cast<int32_t>(listed.size()); }
  void Std_GtItem_LST(int32_t, int32_t, int32_t type, int32_t item, std::string& buffer,
                      int32_t length) override {
    EXPECT_EQ(type, 0);
    EXPECT_EQ(length, 255);
    const std::string& n = listed.at(static_cast<std::size_t>(item));
    buffer.replace(0, n.size() + 1, n + '\0');
  }
  int32_t Std_FindSymb_DB(int32_t, int32_t, std::string_view name, int32_t) override {
    const auto it = channels.find(std::string(name));
    return it == channels.end() ? -1 : it->second.symbol;
  }
  int32_t Std_FindChan_DB(int32_t, int32_t, std::string_view) override { return 0; }
  const Channel& by_symbol(int32_t s) {
    for (const auto& [n, c] : channels)
      if (c.symbol == s) return c;
    throw gx::GxError("no such symbol");
  }
  int32_t Std_iGetChanType_DB(int32_t, int32_t, int32_t s) override { return by_symbol(s).type; }
  int32_t Std_iGetColVA_DB(int32_t, int32_t, int32_t s) override { return by_symbol(s).columns; }
  int32_t Std_iGetChanArraySize_DB(int32_t, int32_t, int32_t s) override {
    return by_symbol(s).array_size;
  }
  void Std_Destroy_LST(int32_t, int32_t) override { ++destroyed; }
};

class FieldlistTest : public UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    gx::reset_gx_state();
    fake_ = std::make_shared<FakeGx>();
    previous_ = gx::install_gx(fake_);
  }
  void TearDown() override {
    gx::install_gx(previous_);
    gx::reset_gx_state();
    UtilTest::TearDown();
  }
  std::shared_ptr<FakeGx> fake_;
  std::shared_ptr<gx::GxApi> previous_;
  ImportFieldList list_;
};

TEST_F(FieldlistTest, GeosoftChannelsAndArrayElements) {
  fake_->listed = {"X", "Y", "IP", "Comment"};
  fake_->channels = {{"X", {11, 6, 1, 1}}, {"Y", {12, 6, 1, 1}}, {"IP", {13, 5, 20, 20}}};
  int32_t status = -1;
  gx::open_gx_session(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gx::gx_state().gx_session, 77);
  gx::gx_state().gx_database = 9;
  list_.source_type = field_source_geosoft;
  get_field_list(list_);

  EXPECT_EQ(fake_->seen_session, 77);
  EXPECT_EQ(fake_->seen_database, 9);
  EXPECT_EQ(fake_->destroyed, 1);
  ASSERT_EQ(list_.count(), 24);
  EXPECT_EQ(list_.entry(1).name, "LineNumber");
  EXPECT_EQ(list_.entry(1).attributes[field_attr::kind], 0);
  EXPECT_EQ(list_.entry(2).name, "X");
  EXPECT_EQ(list_.entry(2).attributes, (std::array<int32_t, 6>{6, 1, 1, 1, 1, 0}));
  EXPECT_EQ(list_.entry(3).name, "Y");
  for (int k = 1; k <= 20; ++k) {
    const ImportField& f = list_.entry(3 + k);
    EXPECT_EQ(f.name, "IP" + std::to_string(k));
    EXPECT_EQ(f.attributes, (std::array<int32_t, 6>{5, 20, 20, 3, k, 0}));
  }
  EXPECT_EQ(list_.entry(24).name, "Comment");
  EXPECT_EQ(list_.entry(24).attributes, (std::array<int32_t, 6>{-99999, 1, 1, 4, 1, 0}));
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(FieldlistTest, OddNamesAreReportedAndKept) {
  fake_->listed = {"A\tB", ""};
  fake_->channels = {{"A\tB", {3, 6, 1, 1}}};
  list_.source_type = field_source_geosoft;
  get_field_list(list_);
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{"Non-printing character A\tB : 9", "Zero length name!"}));
  ASSERT_EQ(list_.count(), 3);
  EXPECT_EQ(list_.entry(2).name, "A\tB");
}

TEST_F(FieldlistTest, WithoutTheApiOnlyTheLineEntryRemains) {
  gx::install_gx(nullptr);
  int32_t status = 0;
  gx::open_gx_session(status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(gx::gx_state().gx_session, 0);
  list_.source_type = field_source_geosoft;
  get_field_list(list_);
  EXPECT_EQ(list_.count(), 1);
  EXPECT_EQ(list_.entry(1).name, "LineNumber");
}

TEST_F(FieldlistTest, LongListsKeepEveryEntryInOrderAndARebuildReplacesThem) {
  // More entries than any first guess at a size: 1 + 600 + 2.
  fake_->listed = {"A", "Wide", "B"};
  fake_->channels = {{"A", {1, 6, 1, 1}}, {"Wide", {2, 5, 600, 600}}, {"B", {3, 6, 1, 1}}};
  list_.source_type = field_source_geosoft;
  get_field_list(list_);
  ASSERT_EQ(list_.count(), 603);
  EXPECT_EQ(list_.entry(2).name, "A");
  EXPECT_EQ(list_.entry(3).name, "Wide1");
  EXPECT_EQ(list_.entry(602).name, "Wide600");
  EXPECT_EQ(list_.entry(602).attributes[field_attr::element], 600);
  EXPECT_EQ(list_.entry(603).name, "B");
  EXPECT_EQ(list_.entry(603).attributes[field_attr::position], 3);
  EXPECT_EQ(list_.entry(603).work_flag, 0);
  for (int32_t outside : {0, 604, -1}) EXPECT_THROW(list_.entry(outside), std::out_of_range);

  // A shorter source afterwards: only its entries are in the list.
  fake_->listed = {"B"};
  get_field_list(list_);
  ASSERT_EQ(list_.count(), 2);
  EXPECT_EQ(list_.entry(2).name, "B");
  EXPECT_THROW(list_.entry(3), std::out_of_range);
}

TEST_F(FieldlistTest, ChannelsOfAHeldDatabaseAndTheListReleased) {
  auto db = std::make_shared<orvex::testing::GxDatabaseDouble>();
  db->add_channel("X");
  db->add_array_channel("IP", 3);
  db->add_channel("Station", -16);
  gx::install_gx(db);
  int32_t status = 0;
  gx::open_gx_session(status);
  ASSERT_EQ(status, 0);
  gx::gx_state().gx_database = db->Std_Open_DB(gx::gx_state().gx_session, "a.gdb", "", "");
  list_.source_type = field_source_geosoft;
  get_field_list(list_);
  ASSERT_EQ(list_.count(), 6);
  EXPECT_EQ(list_.entry(3).name, "IP1");
  EXPECT_EQ(list_.entry(5).name, "IP3");
  EXPECT_EQ(list_.entry(6).name, "Station");
  EXPECT_EQ(db->live_excluding_database(), 0);
  EXPECT_EQ(db->total_calls("Std_Create_LST"), 1);

  // A failing call part-way still releases the list.
  db->failing_calls = {"Std_iGetChanType_DB"};
  get_field_list(list_);
  EXPECT_EQ(db->live(orvex::testing::GxDatabaseDouble::Kind::list), 0);
}

std::string binary_table(int16_t count,
                         const std::vector<std::pair<std::string, char>>& descriptors) {
  std::string bytes(20, '\0');
  bytes[0] = static_cast<char>(count & 0xff);
  bytes[1] = static_cast<char>((count >> 8) & 0xff);
  for (const auto& [name, flag] : descriptors) {
    std::string d(30, '\0');
    d.replace(0, name.size(), name);
    d[20] = flag;
    bytes += d;
  }
  return bytes;
}

TEST_F(FieldlistTest, BinaryTableHeader) {
  write_file("t.dat", binary_table(4, {{"EAST", 'N'},
                                       {"BLOB", 0},
                                       {" NORTH ", 'F'},
                                       {"Temp\xb0"
                                        "C",
                                        'N'}}));
  list_.source_type = field_source_binary_table;
  list_.source = path("t.dat");
  get_field_list(list_);
  ASSERT_EQ(list_.count(), 4);
  EXPECT_EQ(list_.entry(1).name, "EAST");
  EXPECT_EQ(list_.entry(1).attributes[field_attr::kind], 0);
  EXPECT_EQ(list_.entry(2).attributes[field_attr::kind], -99999);
  EXPECT_EQ(list_.entry(3).name, "NORTH");
  EXPECT_EQ(list_.entry(4).name,
            "Temp\xc2\xb0"
            "C");  // single-byte text read as such
  EXPECT_TRUE(prompt_->shown().empty());

  write_file("empty.dat", binary_table(0, {}));
  list_.source = path("empty.dat");
  get_field_list(list_);
  EXPECT_EQ(list_.count(), 0);
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].text, "Error Opening Database in get_field_list: ");
  EXPECT_EQ(prompt_->shown()[0].icon, kestrine::prompt::Icon::Exclamation);
}

TEST_F(FieldlistTest, TablesAndSchemas) {
  kestrine::dao::Database db = kestrine::dao::Database::Create(path("import.mdb"));
  db.Execute("CREATE TABLE [Readings] (Station DOUBLE, Remark MEMO, Line Text(20))");
  db.GetTableDefs().Refresh();
  list_.source_type = field_source_table;
  list_.source = "Readings";
  get_field_list(list_, &db);
  ASSERT_EQ(list_.count(), 3);
  EXPECT_EQ(list_.entry(1).name, "Station");
  EXPECT_EQ(list_.entry(1).attributes[field_attr::kind], 7);
  EXPECT_EQ(list_.entry(2).attributes[field_attr::kind], -99999);  // memo
  EXPECT_EQ(list_.entry(3).attributes[field_attr::kind], 10);

  // Unknown table, and a schema source without a connection: the list stays.
  for (auto [type, source] :
       {std::pair{field_source_table, "readings"}, {field_source_schema, "Readings"}}) {
    prompt_->clear();
    list_.source_type = type;
    list_.source = source;
    get_field_list(list_, &db);
    EXPECT_EQ(list_.count(), 3);
    ASSERT_EQ(prompt_->texts().size(), 1u);
    EXPECT_TRUE(prompt_->texts()[0].starts_with("Error Opening Database in get_field_list: "));
  }
  db.Close();
}

}  // namespace
}  // namespace orvex::util::testing
