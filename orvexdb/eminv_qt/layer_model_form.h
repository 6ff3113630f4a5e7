// Form_emlayer_model ("EMLayer model definition"): the five build fields, the layer grid
// with its in-place edit box, the stored-model list and the command buttons. The
// behaviour is LayerModelEditor's; the form passes each event on and shows the result.
#pragma once

#include <QDialog>

#include <array>

#include "eminv/model_editor/layer_model_editor.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orvex::eminv_qt {

class LayerModelForm : public QDialog {
  Q_OBJECT

 public:
  explicit LayerModelForm(QWidget* parent = nullptr);

  eminv::LayerModelEditor& editor() { return editor_; }
  QLineEdit* buildField(eminv::BuildField field) const {
    return build_fields_[static_cast<std::size_t>(field)];
  }
  QLineEdit* modelNameBox() const { return model_name_; }
  QComboBox* modelList() const { return models_; }
  QTableWidget* grid() const { return grid_; }
  QLineEdit* editBox() const { return edit_box_; }
  QPushButton* insertButton() const { return insert_; }
  QPushButton* deleteButton() const { return delete_; }
  QPushButton* boundButton(int index) const { return bounds_[static_cast<std::size_t>(index)]; }
  // Index 0 "Save Model", 1 "Save New Model".
  QPushButton* saveButton(int index) const { return save_[static_cast<std::size_t>(index)]; }
  QPushButton* saveFileButton() const { return save_file_; }
  QPushButton* readFileButton() const { return read_file_; }
  QPushButton* defaultButton() const { return default_; }
  QPushButton* doneButton() const { return done_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fromEditor();
  void showGrid();
  void placeEditBox();
  void sizeColumns();
  // Runs an editor command, then shows what it changed.
  template <typename Command>
  void run(Command command) {
    command();
    fromEditor();
  }

  eminv::LayerModelEditor editor_;
  std::array<QLineEdit*, eminv::build_field_count> build_fields_{};
  QLineEdit* model_name_;
  QComboBox* models_;
  QTableWidget* grid_;
  QLineEdit* edit_box_;
  QPushButton* insert_;
  QPushButton* delete_;
  std::array<QPushButton*, eminv::LayerModelEditor::bound_button_count> bounds_{};
  std::array<QPushButton*, 2> save_{};
  QPushButton* save_file_;
  QPushButton* read_file_;
  QPushButton* default_;
  QPushButton* done_;
};

}  // namespace orvex::eminv_qt
