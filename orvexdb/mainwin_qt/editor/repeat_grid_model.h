// A repeat grid as a table model over the rows it is given (the main window gives it the
// reading editor's display::repeat_editor_state().Grid_station_values): the view asks for
// the cells it shows, so a grid of any length costs no more than its visible rows. Row 0
// of the grid is the column captions.
#pragma once

#include <QAbstractTableModel>

#include <cstddef>

namespace orvex::display {
struct GridCell;
struct RepeatGrid;
}  // namespace orvex::display

namespace orvex::mainwin_qt {

class RepeatGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The grid must outlive the model; the display refills it in place.
  explicit RepeatGridModel(const display::RepeatGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The display filled the grid anew.
  void refill();
  // The cells show blank until the next refill; rows, columns and captions stay.
  void clear_cells();

 private:
  // The grid's cell, or nothing when the grid holds no such cell.
  const display::GridCell* cell_at(size_t row, size_t column) const;

  const display::RepeatGrid& grid_;
  bool blank_ = false;
};

}  // namespace orvex::mainwin_qt
