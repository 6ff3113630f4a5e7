// The import window without widgets: what loading fills, the file display (text, ELREC
// binary scan listing, Geosoft database table), the option handlers, the file choice
// and "Done".
#include "../support/import_test_support.h"

#include "geometry/geometry_state.h"
#include "geometry/transforms/point_transform.h"
#include "import/window/geosoft_table_display.h"
#include "import/window/import_command_options.h"
#include "import/window/import_file_display.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window.h"
#include "import/window/import_window_services.h"
#include "import/window/import_window_state.h"
#include "processing/processing_state.h"
#include "processing/window_sets/time_window_set.h"

#include "desktop/desktop.h"
#include "gx/gx_api.h"
#include "gx/gx_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using kestrine::dao::Value;

// A Geosoft database of one line per entry of `lines`, each with the channels X (plain)
// and Res (two-column array), and a channel Gone whose symbol cannot be found.
class TableGx : public testing::SessionGx {
 public:
  int32_t rows_per_line = 3;
  std::vector<std::string> lines{"L100.1", "T200"};
  int released = 0;

  int32_t Std_Open_DB(int32_t, std::string_view, std::string_view, std::string_view) override {
    return 42;
  }
  void Std_Destroy_DB(int32_t, int32_t) override { ++released; }
  int32_t Std_Create_LST(int32_t, int32_t) override { return ++next_; }
  void Std_SymbLST_DB(int32_t, int32_t, int32_t list, int32_t type) override {
    list_type_[list] = type;
  }
  int32_t Std_iSize_LST(int32_t, int32_t list) override {
    return list_type_[list] == 1 ? static_cast<int32_t>(lines.size()) : 3;
  }
  void Std_GtItem_LST(int32_t, int32_t list, int32_t, int32_t item, std::string& buffer,
                      int32_t) override {
    static const char* const channels[] = {"X", "Res", "Gone"};
    buffer = list_type_[list] == 1 ? lines[item] : channels[item];
    buffer.push_back('\0');
  }
  int32_t Std_iGetInt_LST(int32_t, int32_t, int32_t, int32_t item) override { return 100 + item; }
  void Std_Destroy_LST(int32_t, int32_t) override { ++released; }
  int32_t Std_FindSymb_DB(int32_t, int32_t, std::string_view name, int32_t) override {
    return name == "X" ? 1 : name == "Res" ? 2 : -1;
  }
  int32_t Std_FindChan_DB(int32_t, int32_t, std::string_view) override { return 0; }
  int32_t Std_iGetChanType_DB(int32_t, int32_t, int32_t) override { return 5; }
  int32_t Std_iGetColVA_DB(int32_t, int32_t, int32_t symbol) override {
    return symbol == 2 ? 2 : 1;
  }
  int32_t Std_iGetChanArraySize_DB(int32_t, int32_t, int32_t symbol) override {
    return symbol == 2 ? 2 : 1;
  }
  void Std_LockSymb_DB(int32_t, int32_t, int32_t, int32_t, int32_t) override { ++locks; }
  void Std_UnLockSymb_DB(int32_t, int32_t, int32_t) override { --locks; }
  int32_t Std_CreateExt_VV(int32_t, int32_t, int32_t) override { return ++next_; }
  int32_t Std_CreateExt_VA(int32_t, int32_t, int32_t, int32_t) override { return ++next_; }
  void Std_Destroy_VV(int32_t, int32_t) override { ++released; }
  void Std_Destroy_VA(int32_t, int32_t) override { ++released; }
  // X holds line*10 + row; the array holds row + 0.5 and row + 0.25 per row.
  void Std_GetChanVV_DB(int32_t, int32_t, int32_t line, int32_t, int32_t vector) override {
    std::vector<double>& v = vectors_[vector];
    v.clear();
    for (int32_t i = 0; i < rows_per_line; ++i) v.push_back((line - 100) * 10 + i);
  }
  void Std_GetChanVA_DB(int32_t, int32_t, int32_t, int32_t, int32_t array) override {
    arrays_[array] = rows_per_line - 1;  // one row fewer than X
  }
  void Std_GetVV_VA(int32_t, int32_t array, int32_t index, int32_t row_or_column,
                    int32_t vector) override {
    std::vector<double>& v = vectors_[vector];
    if (row_or_column == 1)
      v.assign(arrays_[array], 0.0);
    else
      v = {index + 0.5, index + 0.25};
  }
  int32_t Std_iLength_VV(int32_t, int32_t vector) override {
    return static_cast<int32_t>(vectors_[vector].size());
  }
  double Std_rGetReal_VV(int32_t, int32_t vector, int32_t element) override {
    return vectors_[vector].at(element);
  }
  int locks = 0;

 private:
  int32_t next_ = 10;
  std::map<int32_t, int32_t> list_type_;
  std::map<int32_t, std::vector<double>> vectors_;
  std::map<int32_t, int32_t> arrays_;
};

// A file dialog that returns a scripted answer.
class AnswerDialogs : public kestrine::desktop::FileDialogs {
 public:
  std::optional<std::vector<std::string>> answer;
  kestrine::desktop::FileDialogRequest seen;
  std::optional<std::vector<std::string>> run(
      const kestrine::desktop::FileDialogRequest& request) override {
    seen = request;
    return answer;
  }
};

class ImportWindowTest : public testing::ReaderTableTest {
 protected:
  void SetUp() override {
    ReaderTableTest::SetUp();
    testing::replace_elrec_format_test([](const std::string& p) {
      return p.ends_with(".bin") ? 205 : p.ends_with(".wtx") ? 210 : -1;
    });
  }
  void TearDown() override {
    kestrine::gx::install_gx(nullptr);
    kestrine::gx::reset_gx_state();
    kestrine::desktop::install_file_dialogs(nullptr);
    ReaderTableTest::TearDown();
  }
  ImportWindowControls& controls() { return import_window_state().controls; }
  void choose(const std::string& name) {
    import_options().import_file_names = {path(name)};
    import_options().import_file_count = 1;
  }
};

// ---- loading --------------------------------------------------------------------------

TEST_F(ImportWindowTest, LoadFillsTheListsAndShowsTheFirstFile) {
  db().Execute("DELETE FROM [Output Time Windows]");
  for (const char* row : {"('IP6', 6)", "('Long set', 20)"})
    db().Execute(std::string("INSERT INTO [Output Time Windows] (Name, NumWindows) VALUES ") + row);
  survey().time_windows.rs = db().OpenRecordset("SELECT * FROM [Output Time Windows]",
                                                kestrine::dao::RecordsetType::Dynaset);
  survey().time_windows.open = true;
  write_file("a.txt", "S C I N T R E X\nline two\n");
  choose("a.txt");
  import_options().import_data_to_local_transform.active = -1;
  import_state().import_file_type = 55;
  ImportWindow window;
  window.load();
  EXPECT_EQ(window.caption(), "Import IP Data file");
  std::vector<int32_t> codes;
  for (const ArrayTypeItem& item : kArrayTypeItems) codes.push_back(item.code);
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 1, 2, 3, 8, 5, 9, 10, 11}));
  EXPECT_EQ(controls().arraytype.text, "As Defined in File");
  EXPECT_EQ(controls().import_time_windows.items,
            (std::vector<std::string>{"NA", "IP6 (6)", "Long set (20)"}));
  EXPECT_EQ(controls().import_time_windows.position, -1);
  EXPECT_EQ(import_options().import_data_to_local_transform.active, 0);
  EXPECT_EQ(import_options().import_local_to_map_transform.active, 0);
  EXPECT_EQ(controls().file_name, "a.txt");
  EXPECT_EQ(import_state().import_file_type, 3);
  EXPECT_EQ(import_window_state().text_pane, "S C I N T R E X\nline two\n");
}

TEST_F(ImportWindowTest, WindowStateEndsWithTheWindowButOptionsStay) {
  {
    ImportWindow window;
    controls().tx_line_number[0] = "100N";
    import_window_state().import_reading_total = 4;
    import_options().import_pole_spacing = 25;
    import_window_services().set_main_caption = [](const std::string&) {};
    window.done();
  }
  EXPECT_TRUE(controls().tx_line_number[0].empty());
  EXPECT_EQ(import_window_state().import_reading_total, 0);
  EXPECT_FLOAT_EQ(import_options().import_pole_spacing, 25);
  EXPECT_EQ(import_options().import_nothing_stored, 0);
}

TEST_F(ImportWindowTest, DoneReportsStoredReadingsAndSetsTheCaption) {
  std::string caption;
  import_window_services().set_main_caption = [&](const std::string& c) { caption = c; };
  survey().path = path("Survey 1.mdb");
  for (int32_t total : {0, 3}) {
    import_options().import_nothing_stored = -1;
    ImportWindow window;
    import_window_state().import_reading_total = total;
    window.done();
    EXPECT_TRUE(window.closed());
    EXPECT_EQ(caption, "IP DATABASE Survey 1.mdb");
    EXPECT_EQ(import_options().import_nothing_stored, total > 0 ? 0 : -1) << total;
  }
}

// ---- file display ---------------------------------------------------------------------

TEST_F(ImportWindowTest, TextFileShowsItsFirstBytesWithBlanksForNuls) {
  std::string content = "S C I N T R E X\n";
  content += std::string("a\0b\n", 4);
  while (content.size() < 40000) content += "0123456789\n";
  write_file("long.txt", content);
  display_ip_file(path("long.txt"));
  const std::string& shown = import_window_state().text_pane;
  ASSERT_EQ(shown.size(), kShownFileBytes);
  EXPECT_EQ(shown.substr(16, 4), "a b\n");
  EXPECT_EQ(shown.substr(20), content.substr(20, kShownFileBytes - 20));
  EXPECT_FALSE(import_window_state().database_grid_visible);
}

TEST_F(ImportWindowTest, RefusedFileShowsNothing) {
  import_window_state().text_pane = "before";
  display_ip_file(path("absent.txt"));
  EXPECT_TRUE(import_window_state().text_pane.empty());
  EXPECT_EQ(import_state().import_file_type, -1);
}

TEST_F(ImportWindowTest, ControlsShownFollowTheFileType) {
  kestrine::gx::install_gx(std::make_shared<TableGx>());
  struct Case {
    const char* file;
    const char* content;
    int32_t type;
    bool names, elrec;
  };
  const Case cases[] = {
      {"x.esf", "a\n", 9, true, false},
      {"x.gdd", "a\n", 4, true, false},
      {"s.txt", "S C I N T R E X\nx\n", 3, false, false},
      {"x.gdb", "GDB", 300, true, false},
      {"e.wtx", "x\n", 210, false, true},
      {"e.bin", "x\n", 205, false, true},
  };
  for (const Case& c : cases) {
    write_file(c.file, c.content);
    display_ip_file(path(c.file));
    EXPECT_EQ(import_state().import_file_type, c.type) << c.file;
    EXPECT_EQ(controls().geosoft_name_controls_visible, c.names) << c.file;
    EXPECT_EQ(controls().elrec_coordinates_button_visible, c.elrec) << c.file;
    EXPECT_EQ(controls().das_controls_visible, c.elrec) << c.file;
  }
}

// The controls a format shows come from its band alone: a new record that asks for them
// gets them with no code of its own in the window.
TEST_F(ImportWindowTest, ControlsShownFollowTheRecord) {
  const WindowControls cases[] = {{}, {.data_names = true}, {.elrec_options = true}};
  for (const WindowControls& shown : cases) {
    testing::ReaderTableScope scope;
    reader_table().insert(
        reader_table().begin(),
        ReaderRecord{.code = "test-format",
                     .name = "Test format",
                     .file_filter = "Test Files (*.tst)|*.tst",
                     .file_types = {{50, 50, InputOpening::Text, "Test File", true, false, shown}},
                     .extensions = {{"TST", 50, DataTypeFix::Unchanged, {}}},
                     .identify = {},
                     .read = [](ReaderCall&) {}});
    write_file("t.tst", "x\n");
    controls().geosoft_name_controls_visible = !shown.data_names;
    controls().das_controls_visible = !shown.elrec_options;
    display_ip_file(path("t.tst"));
    ASSERT_EQ(import_state().import_file_type, 50);
    EXPECT_EQ(controls().geosoft_name_controls_visible, shown.data_names);
    EXPECT_EQ(controls().elrec_coordinates_button_visible, shown.elrec_options);
    EXPECT_EQ(controls().das_controls_visible, shown.elrec_options);
  }
}

TEST_F(ImportWindowTest, ElrecBinaryScanStartsFromNeutralOptions) {
  ImportOptions& o = import_options();
  o.import_coord_convention = 3;
  o.import_coord_scale = {2, 3};
  o.import_coord_offset = {100, 200};
  o.import_current_scale = 1000;
  o.import_vp_scale = 0.001f;
  o.import_downhole_type = 2;
  o.import_line_direction_given = -1;
  import_state().import_tx_dipole.Line = "100N";
  import_state().import_tx_dipole.LineFixed = -1;
  processing::current_window_set().Windows = {1, 2};
  std::vector<float> seen_scale;
  find_reader("elrec").read = [&](ReaderCall& call) {
    seen_scale.push_back(import_options().import_coord_scale[0]);
    EXPECT_EQ(call.action, kScan);
    ++call.reading_counter;
  };
  write_file("e.bin", "x\n");
  display_ip_file(path("e.bin"));
  EXPECT_EQ(seen_scale, std::vector<float>{1});
  EXPECT_EQ(o.import_coord_convention, 0);
  EXPECT_EQ(controls().coord.position, 0);
  EXPECT_EQ(o.import_coord_offset, (std::array<float, 2>{0, 0}));
  EXPECT_FLOAT_EQ(o.import_current_scale, 1);
  EXPECT_FLOAT_EQ(o.import_vp_scale, 1);
  EXPECT_EQ(o.import_downhole_type, 0);
  EXPECT_EQ(o.import_line_direction_given, 0);
  EXPECT_TRUE(import_state().import_tx_dipole.Line.empty());
  EXPECT_EQ(import_state().import_tx_dipole.LineFixed, 0);
  EXPECT_EQ(processing::current_window_set().Windows.size(), 64u);
  EXPECT_TRUE(import_window_state().text_pane.starts_with("Scanning : " + path("e.bin")));
  EXPECT_FALSE(import_window_state().database_grid_visible);
}

// ---- Geosoft database table -----------------------------------------------------------

TEST_F(ImportWindowTest, DatabaseTableHasOneColumnPerElement) {
  auto gx = std::make_shared<TableGx>();
  kestrine::gx::install_gx(gx);
  write_file("x.gdb", "GDB");
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  display_ip_file(path("x.gdb"));
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Name not found 3 Gone"});
  const ImportWindowControls& c = controls();
  EXPECT_TRUE(import_window_state().database_grid_visible);
  EXPECT_EQ(c.database_columns, 5);  // LineNumber, X, Res1, Res2, Gone
  EXPECT_EQ(c.database_table,
            "\tLineNumber\tX\tRes1\tRes2\tGone\r"
            "1\t100\t0.00\t0.50\t0.25\t*\r"
            "2\t100\t1.00\t1.50\t1.25\t*\r"
            "3\t100\t2.00\t*\t*\t*\r"
            "4\t200\t10.00\t0.50\t0.25\t*\r"
            "5\t200\t11.00\t1.50\t1.25\t*\r"
            "6\t200\t12.00\t*\t*\t*\r");
  EXPECT_EQ(c.database_rows, 7);
  // Everything made is released, the locks undone and the database closed.
  EXPECT_EQ(gx->locks, 0);
  EXPECT_EQ(kestrine::gx::gx_state().gx_database, 0);
}

TEST_F(ImportWindowTest, DatabaseTableStopsAfterTheRowThatCrossesTheLimit) {
  auto gx = std::make_shared<TableGx>();
  gx->rows_per_line = 3000;
  kestrine::gx::install_gx(gx);
  write_file("x.gdb", "GDB");
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  display_ip_file(path("x.gdb"));
  const std::string& table = controls().database_table;
  ASSERT_GT(table.size(), kShownTableCharacters);
  const std::size_t last_row = table.rfind('\r', table.size() - 2);
  EXPECT_LE(last_row + 1, kShownTableCharacters);
  EXPECT_EQ(table.find("\t200\t"), std::string::npos);  // the second line never started
}

// ---- handlers -------------------------------------------------------------------------

TEST_F(ImportWindowTest, CsemSelectsUnitsAndDomainOnlyWhereNothingWasChosen) {
  ImportWindow window;
  controls().arraytype.select(7);
  window.arraytype_clicked();
  EXPECT_EQ(controls().tx_current[0].text, "Current in Amp");
  EXPECT_EQ(controls().tx_current[1].text, "Voltage in mV");
  EXPECT_EQ(controls().datatype.text, "Frequency Domain");
  controls().tx_current[0].select(0);
  controls().datatype.select(0);
  window.arraytype_clicked();
  EXPECT_EQ(controls().tx_current[0].text, "Current in mAmp");
  EXPECT_EQ(controls().datatype.text, "Time Domain");
  // Another array type changes nothing.
  controls().tx_current[1].select(-1);
  controls().arraytype.select(1);
  window.arraytype_clicked();
  EXPECT_EQ(controls().tx_current[1].position, -1);
}

TEST_F(ImportWindowTest, HandlersShowAndHideTheirControls) {
  ImportWindow window;
  controls().elrec_scaling = true;
  window.elrec_scaling_clicked();
  EXPECT_TRUE(controls().elrec_window_type_visible);
  controls().ignore_fixed_tx_electrode = true;
  window.ignore_fixed_tx_clicked();
  EXPECT_FALSE(controls().fixed_tx_frame_visible);
  EXPECT_TRUE(controls().fixed_rx_frame_visible);
  controls().ignore_fixed_rx_electrode = true;
  window.ignore_fixed_rx_clicked();
  EXPECT_FALSE(controls().fixed_rx_frame_visible);
  for (int32_t p : {3, 1}) {
    controls().line_direction.select(p);
    window.line_direction_clicked();
    EXPECT_EQ(controls().dipole_selection_visible, p == 3);
    EXPECT_EQ(controls().das_controls_visible, p == 3);
  }
}

TEST_F(ImportWindowTest, MarkersFollowTheCoordinateConvention) {
  using E = DiagramElectrode;
  struct Case {
    int32_t position;
    E tx0a, tx0b, rx0a, rx0b, tx1, rx1;
  };
  const Case cases[] = {
      {1, E::C1, E::C2, E::P1, E::P2, E::C1, E::P1},  // midway in both
      {2, E::C2, E::C2, E::P2, E::P2, E::C1, E::P1}, {3, E::C2, E::C2, E::P1, E::P1, E::C2, E::P1},
      {4, E::C1, E::C1, E::P1, E::P1, E::C1, E::P1}, {5, E::C1, E::C1, E::P2, E::P2, E::C1, E::P2},
      {0, E::C1, E::C1, E::P1, E::P1, E::C2, E::P2}, {-1, E::C1, E::C1, E::P1, E::P1, E::C2, E::P2},
  };
  for (const Case& c : cases) {
    const MarkerPlaces m = marker_places(c.position);
    EXPECT_EQ(m.tx[0].first, c.tx0a) << c.position;
    EXPECT_EQ(m.tx[0].second, c.tx0b) << c.position;
    EXPECT_EQ(m.rx[0].first, c.rx0a) << c.position;
    EXPECT_EQ(m.rx[0].second, c.rx0b) << c.position;
    EXPECT_EQ(m.tx[1].first, c.tx1) << c.position;
    EXPECT_EQ(m.rx[1].first, c.rx1) << c.position;
  }
  EXPECT_EQ(marker_places(1).tx[1].second, E::C2);
}

TEST_F(ImportWindowTest, FileChoiceKeepsTheDialogOrderAndACancelKeepsTheList) {
  auto dialogs = std::make_shared<AnswerDialogs>();
  kestrine::desktop::install_file_dialogs(dialogs);
  for (const char* name : {"c.txt", "a.txt", "b.txt"}) write_file(name, "S C I N T R E X\nx\n");
  dialogs->answer = std::vector<std::string>{path("c.txt"), path("a.txt"), path("b.txt")};
  ImportWindow window;
  window.choose_files();
  EXPECT_TRUE(dialogs->seen.multiple);
  EXPECT_EQ(dialogs->seen.title, "Specify the IP data files to import");
  ASSERT_FALSE(dialogs->seen.filters.empty());
  // The patterns the first entry has always listed come first; a new reader's follow.
  EXPECT_TRUE(
      (dialogs->seen.filters[0].pattern + ";")
          .starts_with("*.raw;*.dat;*.asc;*.bin;*.wtx;*.dmp;*.raw;*.gdb;*.gdd;*.ip;*.binx;"))
      << dialogs->seen.filters[0].pattern;
  testing::expect_every_import_filter(dialogs->seen);
  EXPECT_EQ(import_options().import_file_names,
            (std::vector<std::string>{path("c.txt"), path("a.txt"), path("b.txt")}));
  EXPECT_EQ(import_options().import_file_count, 3);
  EXPECT_EQ(controls().file_name, "c.txt");
  EXPECT_EQ(import_window_state().text_pane, "S C I N T R E X\nx\n");
  dialogs->answer.reset();
  window.choose_files();
  EXPECT_EQ(import_options().import_file_count, 3);
}

// What the window offers follows the run: a set the import made is listed at once (the
// choice made stays), and a newly chosen file shows no count until it has been read.
TEST_F(ImportWindowTest, ARunListsTheSetItMadeAndANewFileClearsTheCount) {
  db().Execute("DELETE FROM [Output Time Windows]");
  db().Execute("INSERT INTO [Output Time Windows] (Name, NumWindows) VALUES ('IP6', 6)");
  survey().time_windows.rs = db().OpenRecordset("SELECT * FROM [Output Time Windows]",
                                                kestrine::dao::RecordsetType::Dynaset);
  survey().time_windows.open = true;
  for (const char* name : {"a.txt", "b.txt"}) write_file(name, "S C I N T R E X\nx\n");
  choose("a.txt");
  ImportWindow window;
  window.load();
  controls().tx_current[0].select(0);
  controls().tx_current[1].select(1);
  controls().import_time_windows.select(0);
  // The reader of the file finds windows no set holds and stores a set for them.
  ReaderFunction recorded = find_reader("scintrex").read;
  find_reader("scintrex").read = [this, recorded](ReaderCall& call) {
    recorded(call);
    kestrine::dao::Recordset& sets = survey().time_windows.rs;
    sets.AddNew();
    sets.Fields("Name") = kestrine::dao::Value(std::string("Scintrex 14"));
    sets.Fields("NumWindows") = kestrine::dao::Value(14);
    sets.Update();
  };
  window.import_command(kCommandScan);
  EXPECT_EQ(controls().import_time_windows.items,
            (std::vector<std::string>{"NA", "IP6 (6)", "Scintrex 14 (14)"}));
  EXPECT_EQ(controls().import_time_windows.position, 0);
  EXPECT_EQ(controls().import_time_windows.text, "NA");

  import_window_state().count_box = "926";
  auto dialogs = std::make_shared<AnswerDialogs>();
  kestrine::desktop::install_file_dialogs(dialogs);
  dialogs->answer = std::vector<std::string>{path("b.txt")};
  window.choose_files();
  EXPECT_EQ(controls().file_name, "b.txt");
  EXPECT_EQ(import_window_state().count_box, "");
}

TEST_F(ImportWindowTest, TransformsAreTakenBackOnlyAfterDone) {
  import_window_services().show_point_transform = [] {
    geometry::GeometryState& g = geometry::geometry_state();
    g.dialog_transform.rotation = 30;
    g.transform_dialog_cancelled = 0;
  };
  ImportWindow window;
  window.define_local_transform();
  EXPECT_EQ(import_options().import_local_to_map_transform.active, -1);
  EXPECT_EQ(import_options().import_data_to_local_transform.active, 0);
  import_window_services().show_point_transform = [] {};  // closed without Done
  window.define_data_transform();
  EXPECT_EQ(import_options().import_data_to_local_transform.active, 0);
}

// A dialog or caption nobody installed is a fault of the program's set-up: the window
// says so instead of going on as if the dialog had been cancelled.
TEST_F(ImportWindowTest, FormCallsNobodyInstalledFailLoudly) {
  reset_import_window_services();
  ImportWindow window({.named_column_count = [] { return 6; }, .seed_name_lookup = [] {}});
  const struct {
    const char* slot;
    std::function<void()> act;
  } cases[] = {
      {"point-transform dialog", [&] { window.define_local_transform(); }},
      {"ELREC coordinates dialog", [&] { window.specify_elrec_coordinates(); }},
      {"Geosoft data-definitions dialog", [&] { window.specify_geosoft_names(); }},
      {"main window caption", [&] { window.done(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    try {
      c.act();
      ADD_FAILURE() << "went on without the form";
    } catch (const std::logic_error& e) {
      EXPECT_EQ(e.what(), "The " + std::string(c.slot) + " is not installed");
    }
  }
  EXPECT_FALSE(window.closed());
  EXPECT_EQ(import_options().import_local_to_map_transform.active, 0);
}

TEST_F(ImportWindowTest, GeosoftNamesAreReadFirstWhenNoneAreKnown) {
  int32_t named = 0;
  std::vector<std::string> steps;
  import_window_services().show_geosoft_definitions = [&] { steps.push_back("dialog"); };
  write_file("cols.txt", "S C I N T R E X\nx\n");
  choose("cols.txt");
  ImportWindow window({.named_column_count = [&] { return named; },
                       .seed_name_lookup = [&] { steps.push_back("seed"); }});
  controls().tx_current[0].select(0);
  controls().tx_current[1].select(1);
  window.specify_geosoft_names();
  ASSERT_EQ(readers_.seen.size(), 1u);
  EXPECT_EQ(readers_.seen[0].action, kReadNamesOnly);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"There do not appear to be any named columns in the Geosoft "
                                     "file"});
  EXPECT_TRUE(steps.empty());
  named = 6;
  window.specify_geosoft_names();
  EXPECT_EQ(steps, (std::vector<std::string>{"seed", "dialog"}));
  EXPECT_EQ(readers_.seen.size(), 1u);
}

TEST_F(ImportWindowTest, NamesReadRunsTheOptionChecksFirst) {
  // The names read stores no values: it asks no data units, but a failing check stops it
  // before the file is read.
  std::vector<int> asked;
  import_window_services().ask_data_units = [&](int32_t&, int32_t&) {
    asked.push_back(1);
    return false;
  };
  write_file("cols.txt", "S C I N T R E X\nx\n");
  choose("cols.txt");
  ImportWindow window;
  import_window_state().controls.coord_scale[0] = "0";
  window.specify_geosoft_names();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{"The coordinate scale value must be non-zero",
                                      "There do not appear to be any named columns in the "
                                      "Geosoft file"}));
  EXPECT_TRUE(readers_.seen.empty());
}

}  // namespace
}  // namespace orvex::import
