#include "mainwin_qt/database/table_viewer_model.h"

#include "mainwin/database/table_viewer.h"

#include <algorithm>
#include <limits>

namespace orvex::mainwin_qt {

TableViewerModel::TableViewerModel(mainwin::TableViewer& viewer, QObject* parent)
    : QAbstractTableModel(parent), viewer_(viewer) {
  follow_viewer();
}

int TableViewerModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_shown_;
}

int TableViewerModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : viewer_.column_count();
}

QVariant TableViewerModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_shown_) return {};
  if (role != Qt::DisplayRole) return {};
  return QString::fromStdString(viewer_.cell_text(index.row() + 1, index.column()));
}

QVariant TableViewerModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return QString::fromStdString(viewer_.cell_text(0, section));
}

bool TableViewerModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && (viewer_.can_fetch_more() || viewer_.loaded_count() > rows_shown_);
}

void TableViewerModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid()) return;
  if (viewer_.loaded_count() <= rows_shown_) viewer_.fetch_more(kFetchBatch);
  follow_viewer();
}

void TableViewerModel::follow_viewer() {
  const int64_t loaded = std::min<int64_t>(viewer_.loaded_count(), std::numeric_limits<int>::max());
  if (loaded <= rows_shown_) return;
  beginInsertRows(QModelIndex(), rows_shown_, static_cast<int>(loaded) - 1);
  rows_shown_ = static_cast<int>(loaded);
  endInsertRows();
}

void TableViewerModel::cell_changed(int64_t row, int column) {
  if (row < 1 || row > rows_shown_) return;
  const QModelIndex cell = index(static_cast<int>(row - 1), column);
  emit dataChanged(cell, cell, {Qt::DisplayRole});
}

}  // namespace orvex::mainwin_qt
