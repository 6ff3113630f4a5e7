#include "mainwin_qt/shell/main_window_shell.h"

#include "eminv_qt/em_modelling_menu.h"
#include "mainwin_qt/database/location_export_menu.h"
#include "mainwin_qt/import/drillhole_import_menu.h"
#include "mainwin_qt/import/import_menu_wiring.h"
#include "mainwin_qt/quality/database_fix_menu.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/quality/flag_menus.h"
#include "mainwin_qt/quality/quality_menu_wiring.h"
#include "mainwin_qt/shell/survey_tree_wiring.h"

#include "mainwin/em_import/em_import_dialog.h"
#include "mainwin/startup/program_exit.h"
#include "mainwin/database/database_file_open.h"
#include "mainwin/startup/startup_sequence.h"
#include "mainwin/database/survey_close.h"
#include "mainwin/database/survey_open.h"
#include "mainwin/database/view_table_command.h"
#include "mainwin/preferences/program_defaults.h"
#include "mainwin/merge/database_merge.h"
#include "mainwin/startup/startup_state.h"
#include "db/survey_database.h"
#include "display/selection/selection_handlers.h"
#include "processing/processing_state.h"
#include "qelsplit/splitter.h"
#include "qeltree/vb_tree_view.h"
#include "view/view_state.h"

#include "desktop/desktop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace orvex::mainwin_qt {

namespace {

using C = mainwin::Ctl;
using kestrine::desktop::pixels_to_twips;
using kestrine::desktop::twips_to_pixels;

// The pseudosection panels keep their choices as properties until the panel control
// takes them over.
constexpr const char* kColourSection = "CurrentDisplayColourSection";
constexpr const char* kRatioTop = "SplitterRatioTop";
constexpr const char* kRatioLeft = "SplitterRatioLeft";

double dpi_x(const QWidget& w) { return w.logicalDpiX(); }
double dpi_y(const QWidget& w) { return w.logicalDpiY(); }

C splitter_control(int32_t splitter) {
  switch (splitter) {
    case 0:
      return C::Splitter_database;
    case 1:
      return C::Splitter_pseudosection;
    default:
      return C::Splitter_plot_display;
  }
}

}  // namespace

MainWindowShell::MainWindowShell(DatabaseForm& form) : QObject(&form), form_(form) {
  // The program's idle step runs when the event loop is about to wait: an open or a show
  // runs inside one event, so it comes after they have returned. Yields from long work
  // process events without waiting and do not reach it.
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
            [] { db::checkpoint_survey_when_idle(); });
  file_menu_ = form.menuBar()->addMenu(QStringLiteral("&File"));
  file_menu_->setObjectName(QStringLiteral("menu_file"));
  menu_create_database_ = file_menu_->addAction(QStringLiteral("Create Database"));
  menu_create_database_->setObjectName(QStringLiteral("menu_open_database"));
  menu_create_database_->setVisible(false);
  connect(menu_create_database_, &QAction::triggered, this,
          [this] { open_chosen(mainwin::kCreateDatabase, {}); });
  auto* open_item = file_menu_->addAction(QStringLiteral("Open Database"));
  open_item->setObjectName(QStringLiteral("menu_open_database"));
  open_item->setProperty("Index", 1);
  connect(open_item, &QAction::triggered, this,
          [this] { open_chosen(mainwin::kOpenDatabase, {}); });
  // Both act on the open survey: enabled only while one is open.
  menu_close_database_ = file_menu_->addAction(QStringLiteral("Close Database"));
  menu_close_database_->setObjectName(QStringLiteral("menu_close_database"));
  menu_close_database_->setEnabled(false);
  connect(menu_close_database_, &QAction::triggered, this,
          [this] { mainwin::close_database(*this); });
  menu_save_database_ = file_menu_->addAction(QStringLiteral("Save Database As"));
  menu_save_database_->setObjectName(QStringLiteral("menu_save_database"));
  menu_save_database_->setEnabled(false);
  connect(menu_save_database_, &QAction::triggered, this,
          [this] { mainwin::save_database_as(*this); });
  menu_file_sep_ = file_menu_->addSeparator();
  menu_file_sep_->setObjectName(QStringLiteral("menu_file_sep"));
  menu_file_sep_->setVisible(false);
  auto* first = file_menu_->addAction(QStringLiteral("file"));
  first->setObjectName(QStringLiteral("menu_MRU_file"));
  first->setVisible(false);
  connect(first, &QAction::triggered, this, [this] {
    const auto& list = mainwin::startup_state().recent_databases;
    if (!list.empty()) open_chosen(mainwin::kOpenDatabase, list.front());
  });
  menu_mru_file_.append(first);
  menu_exit_sep_ = file_menu_->addSeparator();
  menu_exit_ = file_menu_->addAction(QStringLiteral("E&xit"));
  menu_exit_->setObjectName(QStringLiteral("menu_exit"));
  connect(menu_exit_, &QAction::triggered, this, [this] { mainwin::menu_exit(*this); });

  // "Program Defaults/Data ranges" and "Display Line Stats" are items of the menu bar
  // itself: a click opens their window, as a menu would only open an empty list.
  QMenuBar* bar = form.menuBar();
  const auto add_menu = [&](const char* name, const char* caption) {
    QMenu* menu = bar->addMenu(QString::fromLatin1(caption));
    menu->setObjectName(QString::fromLatin1(name));
    database_items_.append(menu->menuAction());
    return menu;
  };
  const auto add_item = [&](const char* name, const char* caption, auto clicked) {
    QAction* item = bar->addAction(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(name));
    connect(item, &QAction::triggered, this, clicked);
    database_items_.append(item);
    return item;
  };
  QMenu* database_menu = add_menu("menu_database", "Database");
  menu_set_plot_defintions_ = add_item("menu_set_plot_defintions", "Program Defaults/Data ranges",
                                       [] { mainwin::menu_set_plot_defintions(); });
  QMenu* import_menu = add_menu("menu_import", "Import Data");
  QMenu* output_menu = add_menu("menu_output_data", "Output Data");
  QMenu* node_menu = add_menu("menu_current_node", "Current Node");
  menu_display_stats_ = add_item("menu_display_stats", "Display Line Stats",
                                 [] { display::display_stats_clicked(); });
  QMenu* flags_menu = add_menu("menu_data_flags", "Data Flags");
  // Import Data > Field Data > "EM data".
  QMenu* field_data = import_menu->addMenu(QStringLiteral("Field Data"));
  field_data->setObjectName(QStringLiteral("menu_import_field_data"));
  QAction* em_data = field_data->addAction(QStringLiteral("EM data"));
  em_data->setObjectName(QStringLiteral("menu_import_gilvane"));
  connect(em_data, &QAction::triggered, this, [] { mainwin::menu_import_gilvane(); });
  auto* import_database = import_menu->addAction(QStringLiteral("Orvex database"));
  import_database->setObjectName(QStringLiteral("menu_import_database"));
  connect(import_database, &QAction::triggered, this, [] { mainwin::menu_import_database(); });
  // View Table: a table of the open database or a check query in the table viewer.
  QMenu* view_table = add_menu("menu_view_table", "View Table");
  for (size_t i = 0; i < mainwin::kViewTableItems.size(); ++i) {
    QAction* item = view_table->addAction(QString::fromLatin1(mainwin::kViewTableItems[i]));
    item->setObjectName(QStringLiteral("menu_view_table_item"));
    item->setProperty("Index", static_cast<int>(i));
    connect(item, &QAction::triggered, this,
            [i] { mainwin::menu_view_table(static_cast<int32_t>(i)); });
  }
  database_items_.append(eminv_qt::add_em_modelling_menu(bar, &form)->menuAction());
  // Shown while a survey is open.
  for (QAction* item : database_items_) item->setVisible(false);
  menu_threshold_value_ = database_menu->addAction(QStringLiteral("Undo last threshold operation"));
  menu_threshold_value_->setObjectName(QStringLiteral("menu_threshold_value"));
  menu_threshold_value_->setEnabled(false);
  add_database_fix_items(database_menu, this);
  add_drillhole_import_items(import_menu, this);
  add_import_menu_items({import_menu, field_data, em_data, output_menu, database_menu}, &form);
  // The survey tree, the node panel and the node and file menus drive the tree commands.
  auto* tree_wiring = new SurveyTreeWiring(form, node_menu);
  add_flag_menu_items(form, database_menu, node_menu, tree_wiring->fileMenu(), flags_menu);
  // The threshold, flag, SQL and window-set commands; the undo item joins their menu.
  new QualityMenuWiring(form, database_menu, node_menu, menu_threshold_value_);
  add_location_export_items(output_menu, node_menu, this);

  menu_debug_ = bar->addAction(QStringLiteral("Debug"));
  menu_debug_->setObjectName(QStringLiteral("menu_debug"));
  menu_debug_->setCheckable(true);
  connect(menu_debug_, &QAction::triggered, this, [this] { mainwin::menu_debug(*this); });

  form.installEventFilter(this);
  if (QWidget* start = form.control(C::Picture_database)) {
    start->setAcceptDrops(true);
    start->installEventFilter(this);
  }
}

QWidget* MainWindowShell::panel(int32_t index) const {
  return form_.control(C::QelPseudosectionDisplay, index);
}

void MainWindowShell::show_start_panel() {
  QWidget* start = form_.control(C::Picture_database);
  const QSize inner = form_.centralWidget()->size();
  if (start) {
    start->show();
    start->setGeometry(0, 0, inner.width(), inner.height());
  }
  // The three views keep the places the upper panel's layout gave them, below the node's
  // header: the close runs this too, and a survey opened next in a window of the same
  // size is laid out by no resize.
  if (QWidget* outer = form_.control(C::Splitter_database)) outer->hide();
}

void MainWindowShell::fit_outer_splitter() {
  const QSize inner = form_.centralWidget()->size();
  if (QWidget* outer = form_.control(C::Splitter_database))
    outer->setGeometry(0, 0, inner.width(), inner.height());
}

double MainWindowShell::window_width() const {
  return pixels_to_twips(form_.width(), dpi_x(form_));
}

double MainWindowShell::window_height() const {
  return pixels_to_twips(form_.height(), dpi_y(form_));
}

void MainWindowShell::set_window_size(double width, double height) {
  form_.resize(twips_to_pixels(width, dpi_x(form_)), twips_to_pixels(height, dpi_y(form_)));
}

float MainWindowShell::splitter_ratio(int32_t s) const {
  const qel::Splitter* splitter = form_.splitter(splitter_control(s));
  return splitter ? splitter->RatioFromTop() : 0.0f;
}

void MainWindowShell::set_splitter_ratio(int32_t s, float ratio) {
  if (qel::Splitter* splitter = form_.splitter(splitter_control(s)))
    splitter->setRatioFromTop(ratio);
}

int32_t MainWindowShell::panel_colour_section(int32_t p) const {
  const QWidget* w = panel(p);
  return w ? w->property(kColourSection).toInt() : 0;
}

void MainWindowShell::set_panel_colour_section(int32_t p, int32_t section) {
  if (QWidget* w = panel(p)) w->setProperty(kColourSection, section);
}

float MainWindowShell::panel_ratio_top(int32_t p) const {
  const QWidget* w = panel(p);
  return w ? w->property(kRatioTop).toFloat() : 0.0f;
}

float MainWindowShell::panel_ratio_left(int32_t p) const {
  const QWidget* w = panel(p);
  return w ? w->property(kRatioLeft).toFloat() : 0.0f;
}

void MainWindowShell::set_panel_ratio_top(int32_t p, float ratio) {
  if (QWidget* w = panel(p)) w->setProperty(kRatioTop, ratio);
}

void MainWindowShell::set_panel_ratio_left(int32_t p, float ratio) {
  if (QWidget* w = panel(p)) w->setProperty(kRatioLeft, ratio);
}

void MainWindowShell::terminate_panel(int32_t p) {
  if (QWidget* w = panel(p)) {
    QMetaObject::invokeMethod(w, "Terminate");
    w->hide();
  }
}

void MainWindowShell::set_label(int32_t index, const std::string& caption) {
  form_.set_program_label(index, caption);
}

void MainWindowShell::enable_create_database() {
  menu_create_database_->setVisible(true);
  menu_create_database_->setEnabled(true);
}

void MainWindowShell::show_recent_databases(const std::vector<std::string>& captions) {
  menu_file_sep_->setVisible(!captions.empty());
  while (menu_mru_file_.size() < static_cast<qsizetype>(captions.size())) {
    auto* item = new QAction(file_menu_);
    item->setObjectName(QStringLiteral("menu_MRU_file"));
    const auto entry = static_cast<size_t>(menu_mru_file_.size());
    connect(item, &QAction::triggered, this, [this, entry] {
      const auto& list = mainwin::startup_state().recent_databases;
      if (entry < list.size()) open_chosen(mainwin::kOpenDatabase, list[entry]);
    });
    file_menu_->insertAction(menu_exit_sep_, item);
    menu_mru_file_.append(item);
  }
  for (qsizetype i = 0; i < menu_mru_file_.size(); ++i) {
    QAction* item = menu_mru_file_[i];
    const bool used = i < static_cast<qsizetype>(captions.size());
    item->setText(used ? QString::fromStdString(captions[static_cast<size_t>(i)]) : QString());
    item->setVisible(used);
  }
}

void MainWindowShell::prepare_survey_tree() {
  auto* tree = qobject_cast<qel::VBTreeView*>(form_.control(C::TreeView_structure));
  if (!tree) return;
  tree->setCheckBoxes(true);
  QFont font = tree->Font();
  font.setBold(true);
  tree->setFont(font);
}

void MainWindowShell::set_debug_checked(bool checked) { menu_debug_->setChecked(checked); }

void MainWindowShell::open_chosen(int16_t mode, std::string path) {
  int32_t ierr = 0;
  mainwin::open_database(*this, mode, path, ierr);
}

void MainWindowShell::set_caption(const std::string& caption) {
  form_.setWindowTitle(QString::fromStdString(caption));
}

void MainWindowShell::show_database_menus(bool shown) {
  for (QAction* item : database_items_) item->setVisible(shown);
  menu_threshold_value_->setEnabled(false);
  menu_close_database_->setEnabled(shown);
  menu_save_database_->setEnabled(shown);
  // Without a survey the caption names none: the window is back at its start.
  if (!shown) form_.setWindowTitle(QString::fromLatin1(kStartCaption));
}

void MainWindowShell::show_working_panels() {
  if (QWidget* outer = form_.control(C::Splitter_database)) outer->show();
  if (QWidget* start = form_.control(C::Picture_database)) start->hide();
}

void MainWindowShell::drop_pending_resize_redraw() { form_.resizeTimer()->stop(); }

void MainWindowShell::clear_panels() {
  for (int32_t p = 0; p < 2; ++p)
    if (QWidget* w = panel(p)) QMetaObject::invokeMethod(w, "ClearPsueodosectionDisplay");
}

dbmaint::SurveyTreeControl* MainWindowShell::survey_tree() {
  auto* view = qobject_cast<qel::VBTreeView*>(form_.control(C::TreeView_structure));
  if (!view) return nullptr;
  if (!tree_) tree_ = std::make_unique<dbmaint::HostedTree<qel::VBTreeView>>(*view);
  return tree_.get();
}

void MainWindowShell::select_node(int32_t node) {
  auto* view = qobject_cast<qel::VBTreeView*>(form_.control(C::TreeView_structure));
  if (!view) return;
  view->setNodeHilited(0, false);
  view->setNodeHilited(node, true);
  view->setSelectedNode(node);
}

void MainWindowShell::unload_other_windows() {
  view::ViewState& display = view::view_state();
  if (display.em_inversion_config_open) form_.unload_em_inversion_config();
}

void MainWindowShell::request_termination() {
  termination_requested_ = true;
  QCoreApplication::exit(0);
}

void MainWindowShell::set_busy_pointer(bool busy) {
  // The override cursors stack: set and restore in pairs only.
  if (busy == busy_pointer_) return;
  busy_pointer_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

bool MainWindowShell::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &form_ && event->type() == QEvent::DragEnter) {
    auto* drag = static_cast<QDragEnterEvent*>(event);
    if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
    return true;
  }
  if (watched != &form_ && event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    std::vector<std::string> files;
    for (const QUrl& url : drop->mimeData()->urls())
      if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    mainwin::open_dropped_files(*this, files);
    return true;
  }
  if (watched == &form_ && event->type() == QEvent::Close && !termination_requested_)
    mainwin::Form_Unload(*this);
  return QObject::eventFilter(watched, event);
}

}  // namespace orvex::mainwin_qt
