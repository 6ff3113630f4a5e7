// The projection panel without a display: what a record shows, the adjustments the
// display makes to it, and the record handed back with its constants.
#include "qelprojection/projection_panel.h"

#include "debuglog/debug_log_state.h"
#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"
#include "qelmath_calls/qelmath_calls.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qel::projection {
namespace {

using kestrine::coordinates::clear_Qel_projection;
using kestrine::coordinates::CoordinateSystemRecord;

class ProjectionPanelTest : public ::testing::Test {
 protected:
  ProjectionPanelTest() { kestrine::prompt::install_prompt(prompt_); }
  ~ProjectionPanelTest() override {
    kestrine::debuglog::debug_log_state().debug_level = 0;
    kestrine::prompt::install_prompt(nullptr);
  }

  // A derivation that counts its calls and marks the first constant.
  ProjectionConstants counting() {
    return [this](int32_t*, const int32_t*, const int32_t*, const double*, const double*,
                  const double*, const double*, const double*, const double*, const double*,
                  const double*, double* constants) {
      ++calls_;
      constants[0] = 6378137;
    };
  }
  CoordinateSystemRecord shown(ProjectionPanel& panel, const CoordinateSystemRecord& r) {
    exchange_ = r;
    panel.set_coordinate_system();
    return panel.record();
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  CoordinateSystemRecord exchange_;
  int calls_ = 0;
  kestrine::testing::ScratchFolder folder_;
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_ =
      std::make_shared<kestrine::prompt::ScriptedPrompt>();
};

TEST_F(ProjectionPanelTest, NewPanelIsALocalGridAndNeedsNoLibrary) {
  ProjectionPanel panel(exchange_, counting());
  EXPECT_EQ(panel.view().projection_entry, 0);
  EXPECT_FALSE(panel.view().parameters_visible);
  exchange_.constants[0] = 99;
  exchange_.valid = 0;
  EXPECT_EQ(panel.coordinate_system(), 0);
  const auto& out = exchange_;
  EXPECT_EQ(out.valid, -1);
  EXPECT_EQ(out.constants[0], 0);
  EXPECT_EQ(calls_, 0);
  // The cleared record's default ellipsoid code 1 selects its entry.
  EXPECT_EQ(panel.view().ellipsoid_entry, 0);
  EXPECT_EQ(panel.view().hemisphere_entry, 1);
  EXPECT_EQ(panel.view().false_easting, "500000");
  EXPECT_EQ(panel.view().scale_factor, "0.9996");
}

TEST_F(ProjectionPanelTest, RecordsShownAndAdjusted) {
  struct Case {
    const char* what;
    int32_t projection, ellipsoid, hemisphere;
    std::string name, erm_name;
    const char* projection_text;  // nullptr: no entry selected
    const char* ellipsoid_text;
    const char* hemisphere_text;
    int32_t kept_projection, kept_ellipsoid, kept_hemisphere;
    std::string kept_name, shown_erm;
  };
  const Case cases[] = {
      {"UTM", 2, 20, 1, "", "", "Universal Transverse Mercator", "WGS84", "Northern", 2, 20, 1, "",
       ""},
      {"bar", 1, 12, 2, "MGA zone 54|SUTM54", "", "Australian Map Grid", "GRS80/GDA94/MGA94",
       "Southern", 1, 12, 2, "MGA zone 54", "SUTM54"},
      {"bar, ERM present", 1, 12, 2, " MGA zone 54 | SUTM54", "MGA54", "Australian Map Grid",
       "GRS80/GDA94/MGA94", "Southern", 1, 12, 2, "MGA zone 54", "MGA54"},
      {"hemisphere 0", 2, 3, 0, "Plain", "", "Universal Transverse Mercator", "Clark 1866",
       "Southern", 2, 3, 2, "Plain", ""},
      {"hemisphere 3", 3, 9, 3, "", "", "Lambert Conformal", "Fischer 1968", "Southern", 3, 9, 2,
       "", ""},
      {"below the lists", -1, 0, 1, "", "", "Local Grid", "Australian National Spheroid",
       "Northern", 0, 1, 1, "", ""},
      {"Everest", 4, 22, 1, "", "", "Albers Equal Area", "Everest 1830 (Modified)", "Northern", 4,
       22, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectionPanel panel(exchange_, counting());
    CoordinateSystemRecord r;
    clear_Qel_projection(r);
    r.projection = c.projection;
    r.ellipsoid = c.ellipsoid;
    r.hemisphere = c.hemisphere;
    r.name = c.name;
    r.ermapper_name = c.erm_name;
    const CoordinateSystemRecord kept = shown(panel, r);
    const ProjectionPanelView& v = panel.view();
    EXPECT_EQ(projection_entries.at(static_cast<size_t>(v.projection_entry)), c.projection_text);
    EXPECT_EQ(ellipsoid_entries.at(static_cast<size_t>(v.ellipsoid_entry)).name, c.ellipsoid_text);
    EXPECT_EQ(hemisphere_entries.at(static_cast<size_t>(v.hemisphere_entry)), c.hemisphere_text);
    EXPECT_EQ(v.parameters_visible, c.kept_projection > 0);
    EXPECT_EQ(kept.projection, c.kept_projection);
    EXPECT_EQ(kept.ellipsoid, c.kept_ellipsoid);
    EXPECT_EQ(kept.hemisphere, c.kept_hemisphere);
    EXPECT_EQ(kept.name, c.kept_name);
    EXPECT_EQ(v.ermapper_name, c.shown_erm);
  }
}

TEST_F(ProjectionPanelTest, ValuesInTheirFormats) {
  ProjectionPanel panel(exchange_, counting());
  CoordinateSystemRecord r;
  clear_Qel_projection(r);
  r.projection = 2;
  r.false_easting.value = 500000.4;
  r.false_northing.value = 9999999.6;
  r.scale_factor.value = 0.99957;
  r.zone_number = 54;
  r.epsg_number = 28354;
  r.central_meridian.value = 141;
  r.central_latitude.value = -30.5;
  r.zone_width = -6;
  shown(panel, r);
  const ProjectionPanelView& v = panel.view();
  EXPECT_EQ(v.false_easting, "500000");
  EXPECT_EQ(v.false_northing, "10000000");
  EXPECT_EQ(v.scale_factor, "0.9996");
  EXPECT_EQ(v.zone_number, "54");
  EXPECT_EQ(v.epsg_number, "28354");
  EXPECT_NE(v.longitude_origin.find('E'), std::string::npos);
  EXPECT_NE(v.latitude_origin.find('S'), std::string::npos);
  EXPECT_EQ(v.longitude_origin, " 141  0  0.000E");
  EXPECT_EQ(v.zone_width, "  -6  0  0.000");
  EXPECT_EQ(panel.coordinate_system(), 0);
  EXPECT_EQ(calls_, 1);
  EXPECT_EQ(exchange_.constants[0], 6378137);
  EXPECT_EQ(exchange_.valid, -1);
}

TEST_F(ProjectionPanelTest, LibraryReplacesAnUnknownEllipsoid) {
  void* module = ::dlopen(QELMATH_SO_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << ::dlerror();
  kestrine::qelmath::bind_qelmath_calls(module);
  {
    ProjectionPanel panel(exchange_);
    CoordinateSystemRecord r;
    clear_Qel_projection(r);
    r.projection = 1;
    r.ellipsoid = 30;
    r.central_meridian.value = 141;
    exchange_ = r;
    panel.set_coordinate_system();
    panel.coordinate_system();
  }
  kestrine::qelmath::unbind_qelmath_calls();
  ::dlclose(module);
  EXPECT_EQ(exchange_.ellipsoid, 1);
  EXPECT_EQ(exchange_.valid, -1);
  EXPECT_GT(exchange_.constants[0], 0);  // derived
}

TEST_F(ProjectionPanelTest, WithoutTheLibraryTheRecordIsNotValid) {
  ProjectionPanel panel(exchange_);
  CoordinateSystemRecord r;
  clear_Qel_projection(r);
  r.projection = 2;
  exchange_ = r;
  panel.set_coordinate_system();
  panel.coordinate_system();
  EXPECT_EQ(exchange_.valid, 0);
}

TEST_F(ProjectionPanelTest, CreationIsLoggedWhenTheLogIsOn) {
  auto& log = kestrine::debuglog::debug_log_state();
  log.debug_log_path = path("orvexdb.debug");
  log.debug_level = 1;
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);  // the log announces its file
  ProjectionPanel panel(exchange_, counting());
  log.debug_level = 0;
  const std::string text = kestrine::testing::file_bytes(path("orvexdb.debug"));
  const auto clear = text.find("Qel Projection: call clear_Qel_projection");
  const auto load = text.find("Qel Projection: call load_projection_on_form");
  EXPECT_NE(clear, std::string::npos);
  EXPECT_NE(load, std::string::npos);
  EXPECT_LT(clear, load);
}

}  // namespace
}  // namespace qel::projection
