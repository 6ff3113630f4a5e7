// The main window as the start-up and the exit see it: the start panel, the window's
// size and splitters, the pseudosection panels, the File and Debug menus, the survey
// tree, and the window's close, which runs the exit.
#pragma once

#include "dbmaint/survey/survey_tree_control.h"
#include "mainwin/shell/shell_window.h"

#include <QObject>

#include <memory>

class QAction;
class QMenu;
namespace qel {
class VBTreeView;
}

namespace orvex::mainwin_qt {

class DatabaseForm;

class MainWindowShell : public QObject, public mainwin::ShellWindow {
  Q_OBJECT

 public:
  explicit MainWindowShell(DatabaseForm& form);

  QAction* debugAction() const { return menu_debug_; }
  QAction* createDatabaseAction() const { return menu_create_database_; }
  QMenu* fileMenu() const { return file_menu_; }
  QAction* closeDatabaseAction() const { return menu_close_database_; }
  QAction* saveDatabaseAction() const { return menu_save_database_; }
  // The two items of the menu bar that open a window when clicked.
  QAction* programDefaultsAction() const { return menu_set_plot_defintions_; }
  QAction* lineStatsAction() const { return menu_display_stats_; }
  // The program was ended by the exit.
  bool terminationRequested() const { return termination_requested_; }

  void show_start_panel() override;
  void fit_outer_splitter() override;
  double window_width() const override;
  double window_height() const override;
  void set_window_size(double width, double height) override;
  float splitter_ratio(int32_t splitter) const override;
  void set_splitter_ratio(int32_t splitter, float ratio) override;
  int32_t panel_colour_section(int32_t panel) const override;
  void set_panel_colour_section(int32_t panel, int32_t section) override;
  float panel_ratio_top(int32_t panel) const override;
  float panel_ratio_left(int32_t panel) const override;
  void set_panel_ratio_top(int32_t panel, float ratio) override;
  void set_panel_ratio_left(int32_t panel, float ratio) override;
  void terminate_panel(int32_t panel) override;
  void set_label(int32_t index, const std::string& caption) override;
  void enable_create_database() override;
  void show_recent_databases(const std::vector<std::string>& captions) override;
  void prepare_survey_tree() override;
  void set_debug_checked(bool checked) override;
  void set_caption(const std::string& caption) override;
  void show_database_menus(bool shown) override;
  void show_working_panels() override;
  void clear_panels() override;
  void drop_pending_resize_redraw() override;
  dbmaint::SurveyTreeControl* survey_tree() override;
  void select_node(int32_t node) override;
  void unload_other_windows() override;
  void request_termination() override;
  void set_busy_pointer(bool busy) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* panel(int32_t index) const;
  void open_chosen(int16_t mode, std::string path);

  DatabaseForm& form_;
  QMenu* file_menu_ = nullptr;
  QAction* menu_create_database_ = nullptr;
  QAction* menu_file_sep_ = nullptr;
  QList<QAction*> menu_mru_file_;
  QAction* menu_exit_sep_ = nullptr;
  QAction* menu_exit_ = nullptr;
  QAction* menu_debug_ = nullptr;
  QAction* menu_close_database_ = nullptr;
  QAction* menu_save_database_ = nullptr;
  QAction* menu_set_plot_defintions_ = nullptr;
  QAction* menu_display_stats_ = nullptr;
  // The menu bar's Database, Program Defaults/Data ranges, Import Data, Output Data,
  // Current Node, Display Line Stats, Data Flags, View Table and EM modelling: shown
  // while a database is open.
  QList<QAction*> database_items_;
  QAction* menu_threshold_value_ = nullptr;
  std::unique_ptr<dbmaint::SurveyTreeControl> tree_;
  bool termination_requested_ = false;
  bool busy_pointer_ = false;
};

}  // namespace orvex::mainwin_qt
