// The repeat grid of the main window is a table model over the grid it is given (the main
// window gives it the reading editor's): captions, texts and colours come from the grid, a
// cleared grid shows blank cells, and
// a grid of 100,000 rows asks for no more cells than the view shows.
#include "display/repeats/repeat_editor_state.h"
#include "mainwin/shell/panel_boxes.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/editor/repeat_grid_model.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QTableView>
#include <QTest>

#include <set>
#include <string>

namespace orvex::mainwin_qt {
namespace {

// Fills a grid: a caption row, then rows of "r,c" texts.
void fill_grid(display::RepeatGrid& g, int32_t rows, int32_t columns) {
  g.rows = rows + 1;
  g.columns = columns;
  g.column_widths.assign(static_cast<size_t>(columns), 900);
  g.cells.assign(static_cast<size_t>(rows) + 1, {});
  for (int32_t c = 0; c < columns; ++c) g.cells[0].push_back({"Col " + std::to_string(c), 0});
  for (int32_t r = 1; r <= rows; ++r)
    for (int32_t c = 0; c < columns; ++c)
      g.cells[static_cast<size_t>(r)].push_back(
          {std::to_string(r) + "," + std::to_string(c), r == 2 ? 0x0000FF : 0});
}

// Counts the rows the view asks for.
class CountingModel : public RepeatGridModel {
 public:
  using RepeatGridModel::RepeatGridModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) rows_asked.insert(index.row());
    return RepeatGridModel::data(index, role);
  }
  mutable std::set<int> rows_asked;
};

TEST(RepeatGridModel, CaptionsTextsColoursAndClearedCells) {
  // The model shows the rows it is given, not the editor's.
  display::RepeatGrid grid;
  fill_grid(grid, 3, 2);
  fill_grid(display::repeat_editor_state().Grid_station_values, 5, 4);
  RepeatGridModel model(grid);
  ASSERT_EQ(model.rowCount(), 3);
  ASSERT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Col 1"));
  EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("1,0"));
  EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("3,1"));
  EXPECT_EQ(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_EQ(model.data(model.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));

  model.clear_cells();
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.data(model.index(2, 1)).toString(), QString());
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Col 1"));
  model.refill();
  EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("3,1"));

  // A grid cut short without a refill leaves no cell to show, never a fault.
  grid.cells.resize(2);
  EXPECT_FALSE(model.data(model.index(2, 1)).isValid());
}

TEST(RepeatGridModel, AHundredThousandRowsCostOnlyTheRowsShown) {
  display::RepeatGrid grid;
  fill_grid(grid, 100000, 3);
  CountingModel model(grid);
  QTableView view;
  view.setModel(&model);
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_EQ(view.model()->rowCount(), 100000);
  QTest::qWait(20);
  EXPECT_FALSE(model.rows_asked.empty());
  EXPECT_LT(model.rows_asked.size(), 100u) << "only the visible rows are asked for";
  view.scrollToBottom();
  QTest::qWait(20);
  EXPECT_TRUE(model.rows_asked.count(99999)) << "the last row is shown at the bottom";
  EXPECT_LT(model.rows_asked.size(), 200u);
}

// The main window shows the editor's grid through the model whenever the display fills
// it, and blanks it when the display clears it.
TEST(RepeatGridModel, TheWindowFollowsTheFillAndTheClear) {
  DatabaseForm form;
  auto* view = qobject_cast<QTableView*>(form.control(mainwin::Ctl::Grid_station_values));
  ASSERT_NE(view, nullptr);
  ASSERT_NE(qobject_cast<RepeatGridModel*>(view->model()), nullptr);
  fill_grid(display::repeat_editor_state().Grid_station_values, 4, 3);
  const auto& filled = display::repeat_editor_state().repeat_grid_filled;
  ASSERT_TRUE(filled);
  filled();
  EXPECT_EQ(view->model()->rowCount(), 4);
  EXPECT_EQ(view->model()->index(3, 2).data().toString(), QStringLiteral("4,2"));
  EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Col 0"));
  EXPECT_GT(view->columnWidth(0), 0);
  // A value wider than its stored column width widens the column instead of showing "…".
  display::RepeatGrid& g = display::repeat_editor_state().Grid_station_values;
  g.column_widths.assign(3, 150);  // 10 pixels
  g.cells[2][1].text = "-12345.678";
  filled();
  EXPECT_FALSE(view->wordWrap());
  for (int c = 0; c < 3; ++c) {
    EXPECT_GE(view->columnWidth(c),
              view->fontMetrics().horizontalAdvance(view->model()->index(1, c).data().toString()))
        << c;
  }
  form.clear_cells(processing::FormControl::Grid_station_values);
  EXPECT_EQ(view->model()->index(3, 2).data().toString(), QString());
}

}  // namespace
}  // namespace orvex::mainwin_qt
