// The table viewer's grid as a table model: the field names as column captions, one
// row per record the viewer has read; further records are read from the recordset only
// as the view scrolls to them (canFetchMore/fetchMore).
#pragma once

#include <QAbstractTableModel>

#include <cstdint>

namespace orvex::mainwin {
class TableViewer;
}

namespace orvex::mainwin_qt {

class TableViewerModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Records read from the recordset at a time.
  static constexpr int64_t kFetchBatch = 256;

  explicit TableViewerModel(mainwin::TableViewer& viewer, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // Shows the records the viewer read by itself (a move to a later record).
  void follow_viewer();
  // A cell of grid row `row` (from 1) changed its text.
  void cell_changed(int64_t row, int column);

 private:
  mainwin::TableViewer& viewer_;
  // The rows announced to the views; the viewer may have read more.
  int rows_shown_ = 0;
};

}  // namespace orvex::mainwin_qt
