// The bridge's answers over the recording API double: preconditions checked before any
// session, the cleaning and "unknown" rule of names, the report, the projection write,
// session failures and the session's lifecycle.
#include "core/bridge_core.h"
#include "prompt/scripted_prompt.h"
#include "support/scratch_folder.h"
#include "testing/recording_gx.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace qelbridge {
namespace {

using kestrine::prompt::ScriptedPrompt;
using testing::ProjectionText;
using testing::RecordingGx;
using namespace std::string_literals;

const char* const kUnableToStart =
    "Unable to start OASIS object. Please ensure that the OASIS API directory is in your path.";

ProjectionText utm33() {
  return {{"WGS 84 / UTM zone 33N", "UTM zone 33N", "Transverse Mercator", "WGS 84", "WGS 84"},
          "PROJCS[\"WGS_1984_UTM_Zone_33N\"]"};
}

class BridgeCoreTest : public ::testing::Test {
 protected:
  BridgeCoreTest() { gx.catalogue["32633"] = utm33(); }

  void TearDown() override {
    EXPECT_EQ(gx.open_objects(), 0u) << "every image and projection is released";
    EXPECT_FALSE(gx.overlapped());
  }

  // A grid file (its content is the API's business) and, when given, its companion.
  std::string grid(const std::string& name, const ProjectionText* projection = nullptr) {
    const std::string path = (scratch / name).string();
    std::ofstream(path) << "grid";
    if (projection) testing::write_companion(path, *projection);
    return path;
  }

  kestrine::testing::ScratchFolder scratch;
  RecordingGx gx;
  ScriptedPrompt prompt{ScriptedPrompt::Mode::Strict};
  QelbridgeCore core{gx, prompt};
};

TEST_F(BridgeCoreTest, EpsgLookupKeepsTheSessionForTheNextCall) {
  struct Case {
    int32_t code;
    std::string expected;
    int creates;  // sessions made so far
  };
  const std::vector<Case> cases = {
      {0, "", 0},  // no session for a code below 1
      {-32633, "", 0},
      {32633, "WGS 84 / UTM zone 33N", 1},
      {4326, "", 1},                        // "*Unknown" from the API counts as none
      {32633, "WGS 84 / UTM zone 33N", 1},  // the open session serves again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(core.getPCSNameFromEPSG(c.code), c.expected);
    EXPECT_EQ(gx.count("Std_Create_GEO"), c.creates);
  }
  EXPECT_EQ(gx.calls().at(1), "Std_Create_GEO Qelbridge V1.0 0 0 0");
  EXPECT_EQ(gx.count("Std_SetGXF_IPJ 32633||||"), 2);
  EXPECT_EQ(gx.count("Std_Destroy_GEO"), 0);
  EXPECT_TRUE(core.has_session());
  core.close_session();
  EXPECT_EQ(gx.count("Std_Destroy_GEO"), 1);
  EXPECT_FALSE(core.has_session());
  EXPECT_TRUE(prompt.texts().empty());
}

TEST_F(BridgeCoreTest, GridNameIsCleanedAndUnknownNamesAreNone) {
  struct Case {
    std::string stored;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"NAD83 / UTM zone 10N", "NAD83 / UTM zone 10N"},
      {"  NAD83 / UTM zone 10N  ", "NAD83 / UTM zone 10N"},
      {"  NAD83 / UTM zone 10N\0junk after"s, "NAD83 / UTM zone 10N"},
      {"\0NAD83"s, ""},
      {"Unknown", ""},
      {"UNKNOWN projection", ""},
      {"*unKnoWn", ""},
      {"", ""},
  };
  int sessions = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ProjectionText projection;
    projection.names[0] = c.stored;
    const std::string path = grid("named.grd", &projection);
    EXPECT_EQ(core.getPCSName(path), c.expected);
    EXPECT_EQ(gx.count("Std_Create_GEO"), ++sessions);
    EXPECT_EQ(gx.count("Std_Destroy_GEO"), sessions) << "a grid method closes its session";
    EXPECT_EQ(gx.count("Std_CreateFile_IMG 4 " + path + " 0"), sessions);
    EXPECT_FALSE(core.has_session());
  }
}

TEST_F(BridgeCoreTest, GridWithoutCompanionOrImageHasNoName) {
  const ProjectionText projection = utm33();
  const std::string lone = grid("lone.grd");
  const std::string named = grid("named.grd", &projection);
  const std::string missing = (scratch / "missing.grd").string();
  testing::write_companion(missing, projection);  // a companion without its grid

  for (const std::string& path : {lone, missing}) {
    EXPECT_EQ(core.getPCSName(path), "");
    EXPECT_EQ(core.getProjectionDefinitions(path), "");
  }
  EXPECT_TRUE(gx.calls().empty()) << "no session without both files";

  // A session left open by a lookup stays open when the precondition fails.
  ASSERT_EQ(core.getPCSNameFromEPSG(32633), "WGS 84 / UTM zone 33N");
  EXPECT_EQ(core.getPCSName(lone), "");
  EXPECT_TRUE(core.has_session());

  gx.refuse_images = true;
  EXPECT_EQ(core.getPCSName(named), "");
  EXPECT_FALSE(core.has_session()) << "a grid that cannot be opened closes the session";
  EXPECT_EQ(gx.count("Std_Create_IPJ"), 1);  // only the lookup's
}

TEST_F(BridgeCoreTest, ProjectionReportOfAGrid) {
  struct Case {
    std::string name;
    ProjectionText stored;
    std::string expected;
  };
  const ProjectionText full = utm33();
  ProjectionText no_projection = full;
  no_projection.names[1] = "";
  no_projection.names[2] = " \0"s;  // empty names still give their lines
  no_projection.esri = "";
  ProjectionText unknown = full;
  unknown.names[0] = "Unknown";
  const std::vector<Case> cases = {
      {"full", full,
       "PCS Name: WGS 84 / UTM zone 33N\r\n\r\nProjection : UTM zone 33N\r\n\r\n"
       "Method : Transverse Mercator\r\n\r\nDatum : WGS 84\r\n\r\nEllipsoid : WGS 84\r\n"
       "\r\nDefinitions: \r\nPROJCS[\"WGS_1984_UTM_Zone_33N\"]\r\n"},
      {"no projection name", no_projection,
       "PCS Name: WGS 84 / UTM zone 33N\r\n\r\nMethod : \r\n\r\nDatum : WGS 84\r\n\r\n"
       "Ellipsoid : WGS 84\r\n"},
      {"unknown", unknown, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = grid(c.name + ".grd", &c.stored);
    EXPECT_EQ(core.getProjectionDefinitions(path), c.expected);
    EXPECT_FALSE(core.has_session());
  }
  EXPECT_EQ(gx.count("Std_IGetName_IPJ 0 1024"), 3);
  EXPECT_EQ(gx.count("Std_IGetESRI_IPJ 1024"), 2);
}

TEST_F(BridgeCoreTest, SetPcsNameWritesTheGridItOpens) {
  struct Case {
    std::string name;
    std::vector<std::string> files;  // made in the scratch folder
    std::string given;
    std::string text;
    int32_t expected;
    std::string written;  // the grid opened for writing; empty: no session at all
  };
  const std::vector<Case> cases = {
      {"upper-case ending", {"a.GRD"}, "a.GRD", "32633", 0, "a.GRD"},
      {"lower-case ending", {"b.grd"}, "b.grd", " 32633 ", 0, "b.grd"},
      {"ending appended", {"c", "c.grd"}, "c", "32633", 0, "c.grd"},
      {"appended grid missing", {"d"}, "d", "32633", -1, ""},
      {"grid missing", {}, "e.grd", "32633", -1, ""},
      {"blank projection", {"f.grd"}, "f.grd", "   ", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& f : c.files) grid(f);
    const std::size_t before = gx.calls().size();
    EXPECT_EQ(core.setPCSName((scratch / c.given).string(), c.text), c.expected);
    EXPECT_FALSE(core.has_session());
    if (c.written.empty()) {
      EXPECT_EQ(gx.calls().size(), before);
      continue;
    }
    const std::string written = (scratch / c.written).string();
    EXPECT_EQ(gx.count("Std_CreateFile_IMG 4 " + written + " 2"), 1);
    EXPECT_EQ(testing::read_companion(written).names[0], "WGS 84 / UTM zone 33N");
    // What was written is what the bridge reads back.
    EXPECT_EQ(core.getPCSName(written), "WGS 84 / UTM zone 33N");
  }
  const std::array<double, 5> rewritten = {25.0, 25.0, 500000.0, 6000000.0, 0.0};
  const std::vector<std::array<double, 5>> three(3, rewritten);
  EXPECT_EQ(gx.written_geometry(), three);
  EXPECT_EQ(gx.count("Std_SetIPJ_IMG"), 3);
}

TEST_F(BridgeCoreTest, SessionFailuresAreShownAndEveryMethodFails) {
  struct Case {
    std::string name;
    std::function<void(RecordingGx&)> script;
    std::string shown;  // the first text shown at each method
    int destroys;       // sessions ended by the four methods
  };
  const std::vector<Case> cases = {
      {"no session", [](RecordingGx& g) { g.session_handle = 0; }, kUnableToStart, 0},
      {"pending error",
       [](RecordingGx& g) {
         g.pending = RecordingGx::PendingError{12, "geogx\0junk"s, "bad\0"s};
       },
       "Geosoft error: 12 in module geogx description bad", 4},
      {"initialisation fails",
       [](RecordingGx& g) { g.failing.insert("Std_OleAlreadyInitialized_GEO"); },
       "An error occured while setting up the Oasis session: "
       "Std_OleAlreadyInitialized_GEO failed",
       0},
      {"error check fails", [](RecordingGx& g) { g.failing.insert("Std_sGetError_GEO"); },
       "An error occured while setting up the Oasis session: Std_sGetError_GEO failed", 4},
  };
  const ProjectionText projection = utm33();
  const std::string path = grid("g.grd", &projection);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingGx api;
    ScriptedPrompt shown(ScriptedPrompt::Mode::Strict);
    QelbridgeCore bridge(api, shown);
    c.script(api);
    // A pending error is handed out once: script it again for every method.
    const auto again = [&] { c.script(api); };
    EXPECT_EQ(bridge.getPCSName(path), "");
    again();
    EXPECT_EQ(bridge.getPCSNameFromEPSG(32633), "");
    again();
    EXPECT_EQ(bridge.getProjectionDefinitions(path), "");
    again();
    EXPECT_EQ(bridge.setPCSName(path, "32633"), -1);
    EXPECT_EQ(shown.texts(), std::vector<std::string>(4, c.shown));
    EXPECT_EQ(api.count("Std_Destroy_GEO"), c.destroys) << "a failed start leaves no session";
    EXPECT_FALSE(bridge.has_session());
    EXPECT_EQ(api.count("Std_CreateFile_IMG"), 0);
    EXPECT_EQ(api.open_objects(), 0u);
  }
  EXPECT_EQ(testing::read_companion(path).names[0], "WGS 84 / UTM zone 33N") << "grid untouched";
}

TEST_F(BridgeCoreTest, ApiFailureInsideAMethodReleasesEverything) {
  struct Case {
    std::string routine;
    bool write;  // setPCSName rather than the report
  };
  const std::vector<Case> cases = {
      {"Std_GetIPJ_IMG", false}, {"Std_IGetESRI_IPJ", false}, {"Std_SetGXF_IPJ", true},
      {"Std_GetInfo_IMG", true}, {"Std_SetIPJ_IMG", true},
  };
  const ProjectionText projection = utm33();
  const std::string path = grid("g.grd", &projection);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    gx.failing = {c.routine};
    if (c.write)
      EXPECT_EQ(core.setPCSName(path, "NAD83 / UTM zone 10N"), -1);
    else
      EXPECT_EQ(core.getProjectionDefinitions(path), "") << "no half report";
    EXPECT_FALSE(core.has_session());
    EXPECT_EQ(gx.open_objects(), 0u);
  }
  gx.failing.clear();
  EXPECT_EQ(core.getPCSName(path), "WGS 84 / UTM zone 33N") << "the projection was not replaced";
  EXPECT_TRUE(prompt.texts().empty());
}

TEST(BridgeShippedApiTest, EveryMethodReportsTheMissingApi) {
  kestrine::testing::ScratchFolder scratch;
  const std::string path = (scratch / "g.grd").string();
  std::ofstream(path) << "grid";
  std::ofstream(path + ".gi") << "pcs=WGS 84\n";
  kestrine::gx::NotInstalledGx api;
  ScriptedPrompt shown(ScriptedPrompt::Mode::Strict);
  QelbridgeCore bridge(api, shown);
  EXPECT_EQ(bridge.getPCSName(path), "");
  EXPECT_EQ(bridge.getPCSNameFromEPSG(32633), "");
  EXPECT_EQ(bridge.getProjectionDefinitions(path), "");
  EXPECT_EQ(bridge.setPCSName(path, "32633"), -1);
  EXPECT_EQ(shown.texts(), std::vector<std::string>(4, kUnableToStart));
}

}  // namespace
}  // namespace qelbridge
