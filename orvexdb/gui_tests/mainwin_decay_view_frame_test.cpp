// The decay view over a real line, in the main window at the trial's screen size: with the
// value axis cut through the curves (a fixed range above the first windows, or below the
// last), with and without markers, every cell's repeats are drawn inside the plot's frame.
#include "real_survey_window.h"

#include "display/node/node_display_state.h"
#include "display/repeats/repeat_editor_state.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include <QComboBox>
#include <QImage>
#include <QTest>

#include <cmath>

namespace orvex::mainwin_qt::testing {
namespace {

class RealLineDecayView : public RealSurveyWindowTest {};

// The plot's frame: the rows and columns more than half black (the border's lines).
struct Frame {
  int left = -1, right = -1, top = -1, bottom = -1;
};

// The first and last of `lines` lines of `length` pixels that are more than half black.
template <class Black>
void black_lines(int lines, int length, Black black, int& first, int& last) {
  for (int i = 0; i < lines; ++i) {
    int n = 0;
    for (int j = 0; j < length; ++j) n += black(i, j) ? 1 : 0;
    if (n > length / 2) {
      if (first < 0) first = i;
      last = i;
    }
  }
}

Frame find_frame(const QImage& im) {
  Frame f;
  const QColor kBlack(Qt::black);
  black_lines(
      im.height(), im.width(), [&](int y, int x) { return im.pixelColor(x, y) == kBlack; }, f.top,
      f.bottom);
  black_lines(
      im.width(), im.height(), [&](int x, int y) { return im.pixelColor(x, y) == kBlack; }, f.left,
      f.right);
  return f;
}

// Pixels outside the frame drawn in a colour (the axes' labels are black on white).
int coloured_outside(const QImage& im, const Frame& f) {
  int n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      if (x >= f.left && x <= f.right && y >= f.top && y <= f.bottom) continue;
      const QColor c = im.pixelColor(x, y);
      if (c.red() != c.green() || c.green() != c.blue()) ++n;
    }
  return n;
}

TEST_F(RealLineDecayView, EveryRepeatIsDrawnInsideThePlotsFrame) {
  shell_->prepare_survey_tree();
  show_real_line("iris-prosys/small_data.bin");
  auto* combo = qobject_cast<QComboBox*>(form_->control(mainwin::Ctl::Combo_view));
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(1);
  emit combo->activated(1);
  QApplication::processEvents();
  QWidget* graph = form_->control(mainwin::Ctl::Grapher32_data);
  ASSERT_TRUE(graph && graph->isVisible()) << "the decay view is shown";

  // Each case sets the value axis from the cell's own data as the automatic axis found it.
  struct AxisCase {
    const char* what;
    bool fixed, markers;
    float low, high;  // of the automatic axis's top value
  };
  const AxisCase cases[] = {
      {"automatic axis", false, false, 0, 0},
      {"automatic axis, markers", false, true, 0, 0},
      {"fixed range cutting the curves from below", true, true, 0.5f, 1.5f},
      {"fixed range cutting the curves from above", true, false, -0.2f, 0.3f},
  };
  view::ViewState& v = view::view_state();
  util::ProgramPreferences& p = util::program_preferences();
  int cells = 0;
  for (int32_t level = 1; level <= v.level_count; ++level)
    for (int32_t point = 1; point <= v.plot_point_count; ++point) {
      if (v.cell_reading_range(level, point, 1) < 1) continue;
      ++cells;
      float top = 0;
      for (const AxisCase& c : cases) {
        p.auto_scale_repeat_graph = c.fixed ? 1 : 0;
        p.display_decay_markers = c.markers ? 1 : 0;
        p.ip_graph_min_value = c.low * std::abs(top);
        p.ip_graph_max_value = c.high * std::abs(top);
        v.current_level = level;
        v.current_plot_point = point;
        v.decay_graph_valid = false;
        display::refresh_database_display(false);
        QApplication::processEvents();
        if (!c.fixed) top = display::repeat_editor_state().decay_data_y_max;
        const QImage shown = graph->grab().toImage();
        const Frame f = find_frame(shown);
        ASSERT_TRUE(f.left > 0 && f.right > f.left && f.top > 0 && f.bottom > f.top)
            << "the frame is drawn: " << c.what;
        EXPECT_EQ(coloured_outside(shown, f), 0)
            << c.what << ", cell at level " << level << ", plot point " << point;
      }
    }
  EXPECT_GT(cells, 3);
}

}  // namespace
}  // namespace orvex::mainwin_qt::testing
