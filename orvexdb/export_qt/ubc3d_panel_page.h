// The "UBC DCIP3D Options" tab of the output window as widgets: its three tabs of
// frames, each widget named as the panel names its control. The widgets show the
// panel's state; each user change goes to the state's setter, whose handler runs, and
// the widgets then show the state again.
#pragma once

#include "export/ubc3d/ubc3d_panel.h"

#include <QStringList>
#include <QTabWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace orvex::export_qt {

class Ubc3dPanelPage : public QTabWidget {
  Q_OBJECT

 public:
  explicit Ubc3dPanelPage(output::UBC3DPanel& panel, QWidget* parent = nullptr);

  // Every widget from the panel's state.
  void show_state();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QFormLayout* frame(QFormLayout* tab, const char* caption, const char* name, int index = -1);
  QLineEdit* text(QFormLayout* form, const char* label, const char* name, int index = -1,
                  const char* label_name = nullptr);
  // A file box with its "..." button; a double-click on the box chooses as the button does.
  void file_row(QFormLayout* form, const char* box_name, int slot, const char* button_name,
                std::function<void()> choose);
  void file_slot(QFormLayout* form, int slot);
  void single_file(QFormLayout* form, const char* box, const char* button);
  void options(QFormLayout* form, const char* group, std::initializer_list<const char*> captions);
  QRadioButton* option(QFormLayout* form, const char* group, int index, const char* caption);
  QCheckBox* check(QFormLayout* form, const char* caption, const char* name);
  QComboBox* list(QFormLayout* form, const char* label, const char* name, const QStringList& items,
                  const char* label_name = nullptr);
  void named(QWidget* widget, const std::string& control);
  void changed();

  output::UBC3DPanel& panel_;
  bool showing_ = false;
  std::vector<std::pair<QLineEdit*, std::string>> texts_;
  std::vector<std::tuple<QRadioButton*, std::string, int>> options_;
  std::vector<std::pair<QCheckBox*, std::string>> checks_;
  std::vector<std::pair<QComboBox*, std::string>> lists_;
  std::vector<std::pair<QWidget*, std::string>> named_;
  std::vector<std::pair<QGroupBox*, std::string>> frames_;
  // The boxes whose double-click chooses a file, with the choice.
  std::vector<std::pair<QLineEdit*, std::function<void()>>> file_boxes_;
};

}  // namespace orvex::export_qt
