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

#include "desktop/desktop.h"
#include "support/scripted_file_dialogs.h"

#include <fstream>
#include <functional>
#include <memory>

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
  c.render_sun = [real, &r, keep](const std::string& g, const std::string& s, const std::string& b,
                                  const viewer::GridRenderInput& in,
                                  const kestrine::qelmath::SunVector& sun,
                                  const std::vector<float>& sines) {
    r.names.push_back("GRIDSUN_TO_BMP");
    keep(in);
    r.sun = sun;
    return r.fail_render ? r.fail_render : real.render_sun(g, s, b, in, sun, sines);
  };
}

// The renderers' calls counted so far.
inline int render_count(const RecordedGridCalls& r) {
  return r.count("GRID_TO_BMP") + r.count("GRIDCOLTAB_TO_BMP") + r.count("GRIDSUN_TO_BMP");
}

// A viewer test with the library bound and the file dialogs answered from a script.
class ViewerDialogsTest : public ViewerLibraryTest {
 protected:
  void SetUp() override {
    ViewerLibraryTest::SetUp();
    kestrine::desktop::install_file_dialogs(dialogs_);
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(nullptr);
    ViewerLibraryTest::TearDown();
  }
  // Writes an ArcInfo ASCII grid of columns x rows cells of `cell` units from (0, 0),
  // value(row, column) each, into the test's home and loads it.
  void load_ascii_grid(viewer::GridViewer& v, const std::string& name, int columns, int rows,
                       const std::function<double(int, int)>& value, double cell = 1) {
    const std::filesystem::path grid = home() / name;
    {
      std::ofstream out(grid);
      out << "ncols " << columns << "\nnrows " << rows << "\nxllcorner 0\nyllcorner 0\ncellsize "
          << cell << "\nNODATA_value -9999\n";
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) out << value(r, c) << (c + 1 < columns ? " " : "\n");
    }
    v.setGridfile(QString::fromStdString(grid.string()));
    bool reload = true;
    ASSERT_EQ(v.LoadGrid(reload), 0);
  }

  // Keeps the names of the viewer's property-change notices in notices_.
  void keep_notices(viewer::GridViewer& v) {
    QObject::connect(&v, &viewer::GridViewer::propertyChanged,
                     [this](const QString& name) { notices_.push_back(name); });
  }
  // Counts the viewer's library calls in calls_ and keeps its notices.
  void watch(viewer::GridViewer& v) {
    record_grid_calls(v, calls_);
    keep_notices(v);
  }
  int renders() const { return render_count(calls_); }
  // The viewer's child of that name and kind.
  template <class Widget>
  static Widget* child(viewer::GridViewer& v, const char* name) {
    return v.findChild<Widget*>(QString::fromLatin1(name));
  }

  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_ =
      std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  RecordedGridCalls calls_;
  std::vector<QString> notices_;
};

}  // namespace qelgrid::testing
