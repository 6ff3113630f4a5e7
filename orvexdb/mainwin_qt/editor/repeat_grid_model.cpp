#include "mainwin_qt/editor/repeat_grid_model.h"

#include "display/repeats/repeat_editor_state.h"

#include "qcolour/bgr_colour.h"

#include <QColor>

#include <algorithm>

namespace orvex::mainwin_qt {

RepeatGridModel::RepeatGridModel(const display::RepeatGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

const display::GridCell* RepeatGridModel::cell_at(size_t row, size_t column) const {
  if (row >= grid_.cells.size() || column >= grid_.cells[row].size()) return nullptr;
  return &grid_.cells[row][column];
}

int RepeatGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(grid_.rows - 1, 0);
}

int RepeatGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(grid_.columns, 0);
}

QVariant RepeatGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const display::GridCell* cell =
      cell_at(static_cast<size_t>(index.row()) + 1, static_cast<size_t>(index.column()));
  if (!cell) return {};
  if (role == Qt::DisplayRole) return blank_ ? QString() : QString::fromStdString(cell->text);
  // Colours are red + 256 green + 65536 blue.
  if (role == Qt::ForegroundRole)
    return kestrine::qcolour::from_bgr(static_cast<uint32_t>(cell->colour));
  return {};
}

QVariant RepeatGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Vertical) return section + 1;
  const display::GridCell* caption = cell_at(0, static_cast<size_t>(section));
  return caption ? QVariant(QString::fromStdString(caption->text)) : QVariant();
}

void RepeatGridModel::refill() {
  beginResetModel();
  blank_ = false;
  endResetModel();
}

void RepeatGridModel::clear_cells() {
  blank_ = true;
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

}  // namespace orvex::mainwin_qt
