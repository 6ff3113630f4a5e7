// The viewer tests that run the numerical library: it is loaded and bound for the test,
// and the temporary folder is a scratch folder of the test's own, so the viewer's work
// files can be seen and counted.
#pragma once

#include "viewer_test_support.h"

#include "support/qelmath_binding.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qelgrid::testing {

class ViewerLibraryTest : public ViewerHomeTest {
 protected:
  ViewerLibraryTest() : temp_("TEMP", (home() / "temp").string()) {
    std::filesystem::create_directories(home() / "temp");
  }
  void SetUp() override { ASSERT_TRUE(library_.bind()) << library_.error; }
  void TearDown() override { library_.release(); }

  std::filesystem::path temp_folder() const { return home() / "temp"; }
  // The names of the files in the temporary folder.
  std::vector<std::string> temp_files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(temp_folder()))
      names.push_back(e.path().filename().string());
    return names;
  }

 private:
  ScopedViewerEnv temp_;
  kestrine::testing::QelmathBinding library_;
};

}  // namespace qelgrid::testing

#include "qelgrid/viewer/grid_viewer.h"

namespace qelgrid::testing {

// The library calls of a viewer, counted by name, with the renderers' input kept; a
// status set in fail_* replaces that step's call.
struct RecordedGridCalls {
  std::vector<std::string> names;
  viewer::GridRenderInput render_input;
  viewer::ColourSources colours;  // what the renderer was given, copied
  kestrine::qelmath::SunVector sun;
  int32_t fail_read = 0, fail_histogram = 0, fail_render = 0;

  int count(const std::string& name) const {
    int n = 0;
    for (const auto& s : names) n += s == name;
    return n;
  }
};

inline void record_grid_calls(viewer::GridViewer& v, RecordedGridCalls& r) {
  const viewer::GridLibraryCalls real = v.grid_calls();
  viewer::GridLibraryCalls& c = v.grid_calls();
  c.read_window = [real, &r](auto&&... a) {
    r.names.push_back("GRDRDGD");
    return r.fail_read ? r.fail_read : real.read_window(a...);
  };
  c.cumulative_histogram = [real, &r](auto&&... a) {
    r.names.push_back("GRDCUMHST");
    return r.fail_histogram ? r.fail_histogram : real.cumulative_histogram(a...);
  };
  c.shading_derivative = [real, &r](auto&&... a) {
    r.names.push_back("GRDDRV");
    return real.shading_derivative(a...);
  };
  const auto keep = [&r](const viewer::GridRenderInput& in) {
    r.render_input = in;
    r.colours.palette = *in.palette;
    r.colours.palette_count = in.palette_count;
    r.colours.colour_table = *in.colour_table;
  };
  c.render_palette = [real, &r, keep](const std::string& g, const std::string& b,
                                      const viewer::GridRenderInput& in) {
    r.names.push_back("GRID_TO_BMP");
    keep(in);
    return r.fail_render ? r.fail_render : real.render_palette(g, b, in);
  };
  c.render_colour_table = [real, &r, keep](const std::string& g, const std::string& b,
                                           const viewer::GridRenderInput& in) {
    r.names.push_back("GRIDCOLTAB_TO_BMP");
    keep(in);
    return r.fail_render ? r.fail_render : real.render_colour_table(g, b, in);
  };
  c.render_sun = [real, &r, keep](const std::string& g, const std::string& s,
                                  const std::string& b, const viewer::GridRenderInput& in,
                                  const kestrine::qelmath::SunVector& sun,
                                  const std::vector<float>& sines) {
    r.names.push_back("GRIDSUN_TO_BMP");
    keep(in);
    r.sun = sun;
    return r.fail_render ? r.fail_render : real.render_sun(g, s, b, in, sun, sines);
  };
}

}  // namespace qelgrid::testing
