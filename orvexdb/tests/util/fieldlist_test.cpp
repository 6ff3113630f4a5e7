// Field lists of import sources: Geosoft channels through a GX double, binary table
// headers, tables of an import database, and entries numbered from 1.
#include "../support/util_test_support.h"
#include "../support/gx_database_double.h"

#include "gx/gx_api.h"
#include "gx/gx_session.h"
#include "util/sources/field_list.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace orvex::util::testing {
namespace {

namespace gx = kestrine::gx;

// The held database, with what the list calls were given, and names the list holds that
// the database cannot find as channels.
class FieldListGx : public orvex::testing::GxDatabaseDouble {
 public:
  std::set<std::string> unfindable;
  int32_t seen_session = -1, seen_width = -1, seen_symbol_type = -1, seen_length = -1;

  int32_t Std_Create_LST(int32_t session, int32_t width) override {
    seen_session = session;
    seen_width = width;
    return GxDatabaseDouble::Std_Create_LST(session, width);
  }
  void Std_SymbLST_DB(int32_t session, int32_t database, int32_t list, int32_t type) override {
    seen_symbol_type = type;
    GxDatabaseDouble::Std_SymbLST_DB(session, database, list, type);
  }
  void Std_GtItem_LST(int32_t session, int32_t list, int32_t type, int32_t item,
                      std::string& buffer, int32_t length) override {
    seen_length = length;
    GxDatabaseDouble::Std_GtItem_LST(session, list, type, item, buffer, length);
  }
  int32_t Std_FindSymb_DB(int32_t session, int32_t database, std::string_view name,
                          int32_t type) override {
    const int32_t symbol = GxDatabaseDouble::Std_FindSymb_DB(session, database, name, type);
    return unfindable.count(std::string(name)) != 0 ? -1 : symbol;
  }
  int32_t Std_FindChan_DB(int32_t session, int32_t database, std::string_view name) override {
    const int32_t symbol = GxDatabaseDouble::Std_FindChan_DB(session, database, name);
    return unfindable.count(std::string(name)) != 0 ? 0 : symbol;
  }
  // Channels by name, with their type and columns (array size as many).
  void set_channels(const std::vector<std::tuple<std::string, int32_t, int32_t>>& list) {
    channels.clear();
    for (const auto& [name, type, columns] : list) add_array_channel(name, columns, type);
  }
};

class FieldlistTest : public UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    gx::reset_gx_state();
    fake_ = std::make_shared<FieldListGx>();
    fake_->session_handle = 77;
    previous_ = gx::install_gx(fake_);
  }
  // The session, and the database open in it as the import window opens it.
  void open_database() {
    int32_t status = -1;
    gx::open_gx_session(status);
    ASSERT_EQ(status, 0);
    gx::gx_state().gx_database =
        fake_->Std_Open_DB(gx::gx_state().gx_session, "survey.gdb", "", "");
  }
  void TearDown() override {
    gx::install_gx(previous_);
    gx::reset_gx_state();
    UtilTest::TearDown();
  }
  std::shared_ptr<FieldListGx> fake_;
  std::shared_ptr<gx::GxApi> previous_;
  ImportFieldList list_;
};

TEST_F(FieldlistTest, GeosoftChannelsAndArrayElements) {
  fake_->set_channels({{"X", 6, 1}, {"Y", 6, 1}, {"IP", 5, 20}, {"Comment", 6, 1}});
  fake_->unfindable = {"Comment"};
  int32_t status = -1;
  gx::open_gx_session(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gx::gx_state().gx_session, 77);
  gx::gx_state().gx_database = fake_->Std_Open_DB(77, "survey.gdb", "", "");
  list_.source_type = field_source_geosoft;
  get_field_list(list_);

  EXPECT_EQ(fake_->seen_session, 77);
  EXPECT_EQ(fake_->seen_width, 512);
  EXPECT_EQ(fake_->seen_symbol_type, 2);
  EXPECT_EQ(fake_->seen_length, 255);
  EXPECT_EQ(fake_->total_calls("Std_Destroy_LST"), 1);
  EXPECT_EQ(fake_->live_excluding_database(), 0);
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
  fake_->set_channels({{"A\tB", 6, 1}, {"", 6, 1}});
  fake_->unfindable = {""};
  open_database();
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
  fake_->set_channels({{"A", 6, 1}, {"Wide", 5, 600}, {"B", 6, 1}});
  open_database();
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
  fake_->set_channels({{"B", 6, 1}});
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
