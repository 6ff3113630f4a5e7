// The pseudosection panels over a real IP line imported through the import window: the
// resistivity section spans the line's own resistivities, and "Show Grid" puts a
// gridded image of them under the dots.
#include "real_survey_window.h"

#include "display/pseudosection/colour_sections.h"
#include "display/display_refresh.h"
#include "display/node/node_display_state.h"
#include "display/pseudosection/pseudosection_panel.h"
#include "display_qt/qel_pseudosection_display.h"
#include "view/view_state.h"

#include <QImage>
#include <QPushButton>
#include <QSet>

#include <algorithm>
#include <vector>

namespace orvex::mainwin_qt::testing {
namespace {

class RealLinePseudosectionTest : public RealSurveyWindowTest {
 protected:
  void SetUp() override {
    RealSurveyWindowTest::SetUp();
    show_real_line("iris-prosys/ip_data_normal.bin");
  }
  display_qt::QelPseudosectionDisplay& widget(int index) {
    return *form_->findChildren<display_qt::QelPseudosectionDisplay*>().at(index);
  }
  // Non-white pixels and distinct colours of a panel's picture.
  static std::pair<int, int> coverage(const QImage& image) {
    int painted = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y) & 0xFFFFFF;
        if (c == 0xFFFFFF) continue;
        ++painted;
        colours.insert(c);
      }
    return {painted, static_cast<int>(colours.size())};
  }
};

struct Cell {
  float value;      // the mean resistivity the cell shows
  float low, high;  // the smallest and largest resistivity of its readings
};

TEST_F(RealLinePseudosectionTest, ResistivityColoursSpanTheLinesResistivities) {
  const view::ViewState& s = view::view_state();
  ASSERT_GT(s.display_reading_count, 1000);
  std::vector<Cell> cells;
  for (int32_t i = 1; i <= s.plot_point_count; ++i)
    for (int32_t j = 1; j <= s.level_count; ++j) {
      if (s.cell_reading_range(j, i, 1) < 1 || !(s.cell_values(j, i, 1) > -9990)) continue;
      cells.push_back({s.cell_values(j, i, 1), s.cell_values(j, i, 31), s.cell_values(j, i, 32)});
    }
  ASSERT_GT(cells.size(), 500u);
  // The value of a cell comes from its readings' resistivities (12 to 494 ohm-m).
  for (const Cell& c : cells) {
    EXPECT_GE(c.value, c.low * 0.9999f);
    EXPECT_LE(c.value, c.high * 1.0001f);
    EXPECT_GT(c.low, 10);
    EXPECT_LT(c.high, 500);
  }

  display::PseudosectionPanel& panel = widget(0).panel();
  EXPECT_EQ(panel.Combo_colour_section.text(), "Resistivity");
  int32_t index = -1;
  float lo = 0, hi = 0;
  panel.get_display_index_and_range(index, lo, hi);
  EXPECT_EQ(index, 1);
  std::sort(cells.begin(), cells.end(),
            [](const Cell& a, const Cell& b) { return a.value < b.value; });
  // Placed on the colour scale, the values keep their order and reach both of its ends.
  float previous = -1;
  for (const Cell& c : cells) {
    float placed = c.value;
    int32_t colour = -1;
    panel.get_display_value(index, lo, hi, placed, colour);
    EXPECT_GE(placed, previous) << c.value;
    previous = placed;
  }
  const auto colour_of = [&](float value) {
    int32_t colour = -1;
    panel.get_display_value(index, lo, hi, value, colour);
    return colour;
  };
  EXPECT_EQ(colour_of(cells.back().value), display::position_colour(1)) << "highest: top colour";
  EXPECT_EQ(colour_of(cells.front().value), display::position_colour(0)) << "lowest: bottom colour";
  EXPECT_NE(colour_of(cells[cells.size() / 2].value), colour_of(cells.back().value));
}

TEST_F(RealLinePseudosectionTest, ShowGridDrawsTheGriddedImageUnderTheDots) {
  view::view_state().dot_size = 1;
  display_qt::QelPseudosectionDisplay& shown = widget(0);
  auto* button = shown.findChild<QPushButton*>("Command_show_grid");
  ASSERT_NE(button, nullptr);
  shown.panel().PseudosectionValid = false;
  int32_t status = -1;
  shown.panel().draw_pseudosection(false, status);
  ASSERT_EQ(status, 0);
  const auto [dots, dot_colours] = coverage(shown.panel().picture.image());
  button->click();
  QApplication::processEvents();
  EXPECT_EQ(button->text(), "Show Dots");
  const auto [gridded, grid_colours] = coverage(shown.panel().picture.image());
  EXPECT_GT(gridded, 3 * dots) << "the image fills the section between the dots";
  EXPECT_GT(grid_colours, 50) << "the image runs through the colour scale";
  button->click();
  QApplication::processEvents();
  EXPECT_EQ(button->text(), "Show Grid");
  EXPECT_EQ(coverage(shown.panel().picture.image()).first, dots);
}

}  // namespace
}  // namespace orvex::mainwin_qt::testing
