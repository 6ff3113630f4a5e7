// Form_mesh_defintions ("Mesh Definitions") as widgets: the axis tabs, the node grid, the
// core frame and padding grids of the definitions page, the plan and section with their
// bars, and the dialog's buttons. What they hold and what a click does is MeshEditor's;
// the form shows it and hands the user's actions back.
#pragma once

#include "export/ubc3d/mesh/mesh_editor.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTableWidget;
namespace qel {
class ControlResizer;
}

namespace orvex::export_qt {

class MeshPicture;

class MeshEditorForm : public QDialog {
 public:
  explicit MeshEditorForm(QWidget* parent = nullptr);
  ~MeshEditorForm() override;

  output::MeshEditor& editor() { return editor_; }
  QTabBar* tabs() const { return tabs_; }
  QTableWidget* node_grid() const { return node_grid_; }
  QTableWidget* padding_grid(output::PaddingSide side) const;
  QLineEdit* padding_count(output::PaddingSide side) const;
  QLineEdit* padding_edit(output::PaddingSide side) const;
  QLineEdit* core_box(int index) const { return core_[static_cast<std::size_t>(index)]; }
  QPushButton* button(const char* object_name) const;
  QScrollBar* bar(const char* object_name) const;
  MeshPicture* plan() const { return plan_; }
  MeshPicture* section() const { return section_; }
  QLabel* status(int panel) const { return status_[static_cast<std::size_t>(panel - 1)]; }
  QLineEdit* count_box(int index) const { return counts_[static_cast<std::size_t>(index)]; }

  // Closing by the frame or Escape leaves dialog_cancelled as the opener set it.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build_padding_side(output::PaddingSide side, QGroupBox* frame);
  // Shows what the editor holds; widgets are written with their signals held.
  void refresh();
  void refresh_padding(output::PaddingSide side);
  void place_edit_box(output::PaddingSide side);
  void act(const std::function<void()>& action);

  output::MeshEditor editor_;
  QTabBar* tabs_ = nullptr;
  QFrame* display_frame_ = nullptr;
  QFrame* plan_frame_ = nullptr;
  QTableWidget* node_grid_ = nullptr;
  std::array<QLineEdit*, 4> core_{};
  std::array<QTableWidget*, 2> padding_grids_{};
  std::array<QLineEdit*, 2> padding_counts_{};
  std::array<QLineEdit*, 2> padding_edits_{};
  QGroupBox* start_frame_ = nullptr;
  QPushButton* padding_button_ = nullptr;
  std::array<QLineEdit*, 4> counts_{};
  MeshPicture* plan_ = nullptr;
  MeshPicture* section_ = nullptr;
  std::array<QLabel*, 2> status_{};
  QWidget* definitions_ = nullptr;  // the core and padding frames under the plan frame
  qel::ControlResizer* resizer_ = nullptr;
  int64_t drawn_ = -1;
  bool loaded_ = false;
};

}  // namespace orvex::export_qt
