#include "mainwin_qt/editor/repeat_grid_model.h"

#include "display/repeats/repeat_editor_state.h"

#include "qcolour/bgr_colour.h"

#include <QColor>

#include <algorithm>

namespace orvex::mainwin_qt {
namespace {

const display::RepeatGrid& grid() { return display::repeat_editor_state().Grid_station_values; }

// The grid's cell, or nothing when the grid holds no such cell.
const display::GridCell* cell_at(size_t row, size_t column) {
  const display::RepeatGrid& g = grid();
  if (row >= g.cells.size() || column >= g.cells[row].size()) return nullptr;
  return &g.cells[row][column];
}

}  // namespace

RepeatGridModel::RepeatGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int RepeatGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(grid().rows - 1, 0);
}

int RepeatGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(grid().columns, 0);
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
