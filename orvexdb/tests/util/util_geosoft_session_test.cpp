// The Geosoft session and the queries made through it, against a double of the GX
// interface that records the calls and plays the API's answers.
#include "../support/util_test_support.h"

#include "debuglog/debug_log.h"
#include "gx/gx_api.h"
#include "gx/gx_session.h"
#include "util/sources/geosoft_queries.h"
#include "util/runtime/support_libraries.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

namespace orvex::util::testing {
namespace {

namespace gx = kestrine::gx;

class SessionFakeGx : public gx::NotInstalledGx {
 public:
  // Session creation.
  int32_t next_session = 77;
  bool create_throws = false;
  int created = 0;
  std::string application, version;
  int32_t mode = 0, parent = 0, reserved = -1;
  int32_t Std_Create_GEO(std::string_view app, std::string_view ver, int32_t m, int32_t p,
                         int32_t r) override {
    ++created;
    if (create_throws) throw gx::GxError("geodist.dll was not found");
    application = app;
    version = ver;
    mode = m;
    parent = p;
    reserved = r;
    return next_session;
  }
  // Pending error.
  bool error_pending = false;
  int16_t Std_sGetError_GEO(int32_t, std::string& module, int32_t, std::string& description,
                            int32_t, int32_t& number) override {
    if (!error_pending) return 0;
    module.replace(0, 4, std::string("DB \0xx", 6).substr(0, 4));
    description.replace(0, 9, std::string("no file\0z", 9));
    number = 21;
    return 1;
  }
  // Vector elements.
  std::map<int32_t, int32_t> ints;
  std::map<int32_t, double> reals;
  std::map<int32_t, std::string> texts;
  int32_t Std_iGetInt_VV(int32_t, int32_t, int32_t i) override { return ints.at(i); }
  double Std_rGetReal_VV(int32_t, int32_t, int32_t i) override { return reals.at(i); }
  int32_t last_text_length = 0;
  void Std_IGetString_VV(int32_t, int32_t, int32_t i, std::string& buffer,
                         int32_t length) override {
    last_text_length = length;
    const std::string& t = texts.at(i);
    buffer.replace(0, std::min<size_t>(t.size(), size_t(length)), t.substr(0, size_t(length)));
  }
  // Projection names.
  int32_t image = 5;
  std::string projection_name;
  bool name_throws = false;
  std::vector<std::string> calls;
  int32_t Std_CreateFile_IMG(int32_t, int32_t type, std::string_view, int32_t m) override {
    calls.push_back("CreateFile_IMG " + std::to_string(type) + " " + std::to_string(m));
    return image;
  }
  int32_t Std_Create_IPJ(int32_t) override {
    calls.push_back("Create_IPJ");
    return 6;
  }
  void Std_GetIPJ_IMG(int32_t, int32_t img, int32_t ipj) override {
    calls.push_back("GetIPJ_IMG " + std::to_string(img) + " " + std::to_string(ipj));
  }
  void Std_IGetName_IPJ(int32_t, int32_t, int32_t, std::string& buffer, int32_t) override {
    if (name_throws) throw gx::GxError("no projection");
    buffer.replace(0, projection_name.size() + 1, projection_name + std::string(1, '\0'));
  }
  void Std_Destroy_IPJ(int32_t, int32_t p) override {
    calls.push_back("Destroy_IPJ " + std::to_string(p));
  }
  void Std_Destroy_IMG(int32_t, int32_t i) override {
    calls.push_back("Destroy_IMG " + std::to_string(i));
  }
  // Closing.
  void Std_UnLockSymb_DB(int32_t, int32_t db, int32_t s) override {
    calls.push_back("UnLockSymb " + std::to_string(db) + " " + std::to_string(s));
  }
  void Std_Destroy_VV(int32_t, int32_t v) override {
    calls.push_back("Destroy_VV " + std::to_string(v));
  }
  void Std_Destroy_DB(int32_t, int32_t db) override {
    calls.push_back("Destroy_DB " + std::to_string(db));
  }
  void Std_Destroy_GEO(int32_t s) override { calls.push_back("Destroy_GEO " + std::to_string(s)); }
};

class GeosoftSessionTest : public UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    gx::reset_gx_state();
    previous_ = gx::install_gx(fake_);
    system_folders().program_folder =
        std::filesystem::path(QELMATH_SO_PATH).parent_path().string() + "/";
  }
  void TearDown() override {
    gx::install_gx(previous_);
    gx::reset_gx_state();
    free_qelmath();
    UtilTest::TearDown();
  }
  std::shared_ptr<SessionFakeGx> fake_ = std::make_shared<SessionFakeGx>();
  std::shared_ptr<gx::GxApi> previous_;
};

TEST_F(GeosoftSessionTest, SessionIsMadeOnceAndRetriedWhileItFails) {
  gx::gx_state().gx_parent_window = 42;
  int32_t status = 99;
  gx::open_gx_session(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gx::gx_state().gx_session, 77);
  EXPECT_EQ(fake_->application, kestrine::debuglog::executable_name());
  EXPECT_EQ(fake_->version, "V1.0");
  EXPECT_EQ(fake_->mode, 2);
  EXPECT_EQ(fake_->parent, 42);
  EXPECT_EQ(fake_->reserved, 0);
  status = 5;
  gx::open_gx_session(status);
  EXPECT_EQ(status, 5);  // a session exists: nothing happens
  EXPECT_EQ(fake_->created, 1);
  EXPECT_TRUE(prompt_->texts().empty());

  struct Case {
    const char* name;
    std::shared_ptr<gx::GxApi> api;
    std::string message;
  };
  auto no_session = std::make_shared<SessionFakeGx>();
  no_session->next_session = 0;
  auto throwing = std::make_shared<SessionFakeGx>();
  throwing->create_throws = true;
  const std::string unable =
      "Unable to start OASIS object. Please ensure that the OASIS API directory is in your path.";
  const Case cases[] = {
      {"no session", no_session, unable},
      {"the call fails", throwing,
       "An error occured while setting up the Oasis session: geodist.dll was not found"},
      {"not installed", std::make_shared<gx::NotInstalledGx>(), unable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gx::reset_gx_state();
    gx::install_gx(c.api);
    for (int attempt = 0; attempt < 2; ++attempt) {
      prompt_->clear();
      status = 0;
      gx::open_gx_session(status);
      EXPECT_EQ(status, -1);
      EXPECT_EQ(gx::gx_state().gx_session, 0);
      EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
    }
  }
  EXPECT_EQ(no_session->created, 2);  // the next need tries again
}

TEST_F(GeosoftSessionTest, PendingErrorAndClosing) {
  int32_t status = 3;
  fake_->error_pending = true;
  gx::gx_error_text(status);  // no session: nothing
  EXPECT_EQ(status, 3);
  gx::close_OASIS();
  EXPECT_TRUE(fake_->calls.empty());

  gx::open_gx_session(status);
  fake_->error_pending = false;
  status = 0;
  gx::gx_error_text(status);
  EXPECT_EQ(status, 0);
  fake_->error_pending = true;
  gx::gx_error_text(status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"Geosoft error: 21 in module DB description no file"});

  auto& s = gx::gx_state();
  s.gx_database = 9;
  s.gx_channel_count = 2;
  s.gx_channel_symbol = {0, 31, 0};
  s.gx_channel_vv = {0, 41, 42};
  s.gx_channel_va = {0, 51, 0};
  gx::close_OASIS();
  EXPECT_EQ(fake_->calls,
            (std::vector<std::string>{"UnLockSymb 9 31", "Destroy_VV 41", "Destroy_VV 51",
                                      "Destroy_DB 9", "Destroy_GEO 77"}));
  EXPECT_EQ(s.gx_session, 0);
  EXPECT_EQ(s.gx_database, 0);
  EXPECT_EQ(s.gx_channel_symbol[1], 0);
  EXPECT_EQ(s.gx_channel_vv[1], 0);
  EXPECT_EQ(s.gx_channel_vv[2], 42);  // its channel held no symbol
}

TEST_F(GeosoftSessionTest, DatabaseElementsAsText) {
  fake_->ints = {{1, -2147483647 - 1}, {2, -214748360}, {3, -214748359}, {4, 17}};
  fake_->reals = {{1, 12.5}, {2, -1e30}, {3, 1.0 / 3}};
  fake_->texts = {{1, std::string("  Line 10\0junk", 14)}};
  struct Case {
    const char* name;
    int32_t type, index, decimals;
    std::string text;
  };
  const Case cases[] = {
      {"integer minimum", 1, 1, 0, "*"},
      {"integer dummy", 2, 2, 0, "*"},
      {"integer above the dummy", 0, 3, 0, "-214748359"},
      {"integer", 3, 4, 0, "17"},
      {"real with 2 decimals", 5, 1, 2, "12.50"},
      {"real, general form", 6, 1, -1, "12.5"},
      {"real dummy", 5, 2, 2, "*"},
      {"real, 15 significant digits", 5, 3, -1, "0.333333333333333"},
      {"text", -20, 1, 0, "Line 10"},
      {"element that cannot be read", 5, 9, 2, "*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t integer_value = 0;
    double real_value = 0;
    EXPECT_EQ(get_gdb_val(3, c.type, c.index, integer_value, real_value, c.decimals), c.text);
  }
  int32_t integer_value = 0;
  double real_value = 0;
  // A text wider than the API's longest string (a damaged database) is read to that
  // length, not given its width for every value; up to it, the width is the channel's.
  for (const auto& [type, asked] : {std::pair{-20, 20}, std::pair{-16384, 16384},
                                    std::pair{-999'999'916, 16384}, std::pair{INT32_MIN, 16384}}) {
    EXPECT_EQ(get_gdb_val(3, type, 1, integer_value, real_value, 0), "Line 10") << type;
    EXPECT_EQ(fake_->last_text_length, asked) << type;
  }
  get_gdb_val(3, 1, 4, integer_value, real_value, 0);
  EXPECT_EQ(integer_value, 17);
  get_gdb_val(3, 5, 9, integer_value, real_value, 0);
  EXPECT_EQ(real_value, -1e32);
  get_gdb_val(3, 2, 9, integer_value, real_value, 0);
  EXPECT_EQ(integer_value, -214748360);
}

TEST_F(GeosoftSessionTest, GridProjectionNames) {
  write_file("a.grd", "grid");
  write_file("b.grd", "grid");
  write_file("b.grd.gi", "info");
  EXPECT_EQ(get_grid_pcs_name(path("a.grd")), "");
  EXPECT_EQ(get_grid_pcs_name(path("missing.grd")), "");
  EXPECT_EQ(fake_->created, 0);  // no session opened for a grid without ".gi"

  struct Case {
    const char* name;
    std::string projection;
    int32_t image;
    bool name_throws;
    std::string result;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> full = {"CreateFile_IMG 4 0", "Create_IPJ", "GetIPJ_IMG 5 6",
                                         "Destroy_IPJ 6", "Destroy_IMG 5"};
  const Case cases[] = {
      {"named", "GDA94 / MGA zone 55", 5, false, "GDA94 / MGA zone 55", full},
      {"unknown in any case", "*UnKnown", 5, false, "", full},
      {"image not opened", "x", 0, false, "", {"CreateFile_IMG 4 0"}},
      {"name cannot be read", "x", 5, true, "", full},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_->calls.clear();
    fake_->projection_name = c.projection;
    fake_->image = c.image;
    fake_->name_throws = c.name_throws;
    EXPECT_EQ(get_grid_pcs_name(path("b.grd")), c.result);
    EXPECT_EQ(fake_->calls, c.calls);
  }
  EXPECT_EQ(fake_->created, 1);

  gx::reset_gx_state();
  gx::install_gx(nullptr);
  EXPECT_EQ(get_grid_pcs_name(path("b.grd")), "");
  EXPECT_EQ(prompt_->texts().size(), 1u);  // the session could not be made
}

// The version note that get_file_version reads, added to a copy of a small program.
bool make_versioned_file(const std::string& target, const std::string& folder, uint16_t a,
                         uint16_t b, uint16_t c, uint16_t d) {
  struct {
    uint32_t name_size = 9, desc_size = 8, type = 1;
    char name[12] = "Kestrine";
    uint32_t desc[2];
  } note;
  note.desc[0] = uint32_t(a) << 16 | b;
  note.desc[1] = uint32_t(c) << 16 | d;
  const std::string note_file = folder + "/note.bin";
  std::ofstream(note_file, std::ios::binary)
      .write(reinterpret_cast<const char*>(&note), sizeof note);
  const std::string command = "objcopy --add-section .note.kestrine.version='" + note_file +
                              "' /bin/true '" + target + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

TEST_F(GeosoftSessionTest, GeodistVersions) {
  struct Case {
    const char* version;
    bool accepted;
  };
  const Case cases[] = {
      {"6.3.0.2665", true},  {"7.0.0.1", true},   {"10.0.0.1", true}, {"6.3.0.2664", false},
      {"6.2.9.9999", false}, {"", false},         {"6.3.0", false},   {"6.3.0.2665.1", false},
      {"6.x.0.1", false},    {" 6.3.1.0 ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(geodist_version_accepted(c.version), c.accepted);
  }

  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path ? old_path : "";
  struct FileCase {
    const char* name;
    uint16_t version[4];
    int32_t status;
  };
  const FileCase files[] = {
      {"version 10", {10, 0, 0, 1}, 0},
      {"version 6.3.0.2665", {6, 3, 0, 2665}, 0},
      {"version 6.2", {6, 2, 0, 0}, -1},
  };
  // The search path holds only the test's folder while the version is checked.
  auto check = [&] {
    int32_t status = 99;
    setenv("PATH", dir_.c_str(), 1);
    check_geodist_version(status);
    setenv("PATH", saved.c_str(), 1);
    return status;
  };
  EXPECT_EQ(check(), -1);  // not found
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    std::filesystem::remove(path("geodist.dll"));
    if (!make_versioned_file(path("geodist.dll"), dir_.string(), f.version[0], f.version[1],
                             f.version[2], f.version[3]))
      GTEST_SKIP() << "objcopy not available";
    EXPECT_EQ(check(), f.status);
  }
}

}  // namespace
}  // namespace orvex::util::testing
