// The reading editor's repeat grid (display::repeat_editor_state().Grid_station_values)
// as a table model: the view asks for the cells it shows, so a grid of any length costs
// no more than its visible rows. Row 0 of the grid is the column captions.
#pragma once

#include <QAbstractTableModel>

namespace orvex::mainwin_qt {

class RepeatGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit RepeatGridModel(QObject* parent = nullptr);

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
  bool blank_ = false;
};

}  // namespace orvex::mainwin_qt
