// Every window of the program on a 1366 x 768 screen: the window fits the screen with
// its title bar, no visible control lies outside its window or its container, no two
// visible controls of one container overlap, and no button or check box cuts its caption.
// The main window is checked with a real line imported, in each of its three views.
#include "real_survey_window.h"

#include "db/survey_database.h"
#include "desktop/desktop.h"
#include "display/node/node_display_state.h"
#include "mainwin/database/database_file_open.h"
#include "mainwin/shell/panel_boxes.h"
#include "export_qt/mesh_editor_form.h"
#include "export_qt/output_window_form.h"
#include "mainwin_qt/dialogs/about_form.h"
#include "mainwin_qt/dialogs/edit_data_form.h"
#include "mainwin_qt/dialogs/electrode_coordinate_form.h"
#include "mainwin_qt/import/elrec_coordinates_form.h"
#include "mainwin_qt/import/geosoft_definitions_form.h"
#include "mainwin_qt/dialogs/file_environment_form.h"
#include "mainwin_qt/dialogs/flip_scale_form.h"
#include "mainwin_qt/display/line_stats_form.h"
#include "mainwin_qt/dialogs/memory_monitor_form.h"
#include "mainwin_qt/dialogs/node_selection_form.h"
#include "mainwin_qt/dialogs/point_transform_form.h"
#include "mainwin_qt/dialogs/program_defaults_form.h"
#include "mainwin_qt/dialogs/small_windows.h"
#include "mainwin_qt/quality/sql_threshold_form.h"
#include "mainwin_qt/dialogs/time_channel_form.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::mainwin_qt::testing {
namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
constexpr int kTitleBar = 30;

std::string name_of(const QWidget* w) {
  std::string name = w->objectName().toStdString();
  if (name.empty()) name = "<" + std::string(w->metaObject()->className()) + ">";
  if (auto* b = qobject_cast<const QAbstractButton*>(w))
    name += " \"" + b->text().toStdString() + "\"";
  if (auto* l = qobject_cast<const QLabel*>(w)) name += " \"" + l->text().toStdString() + "\"";
  const QVariant index = w->property("Index");
  if (index.isValid()) name += "(" + std::to_string(index.toInt()) + ")";
  return name;
}

// Containers whose children are the widget's own parts, placed by Qt.
bool own_parts(const QWidget* parent) {
  return qobject_cast<const QAbstractScrollArea*>(parent) ||
         qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) ||
         qobject_cast<const QTabBar*>(parent) || qobject_cast<const QLineEdit*>(parent) ||
         qobject_cast<const QScrollBar*>(parent) || qobject_cast<const QAbstractButton*>(parent) ||
         qobject_cast<const QStatusBar*>(parent) || qobject_cast<const QTabWidget*>(parent);
}

bool counted(const QWidget* w, const QWidget* window) {
  return !w->isWindow() && w->isVisibleTo(window) && !w->objectName().startsWith("qt_") &&
         w->width() > 0 && w->height() > 0;
}

// A box without its own text is captioned by a label on its row, to its left.
bool captioned_on_its_row(const QWidget* w, const std::vector<QWidget*>& siblings) {
  for (const QWidget* other : siblings) {
    auto* label = qobject_cast<const QLabel*>(other);
    if (!label || label->text().trimmed().isEmpty()) continue;
    const QRect r = label->geometry(), g = w->geometry();
    if (r.right() <= g.left() && r.top() < g.bottom() && g.top() < r.bottom()) return true;
  }
  return false;
}

// The faults of one window, each a line naming the controls.
std::vector<std::string> layout_faults(QWidget& window) {
  std::vector<std::string> faults;
  const std::string title = name_of(&window);
  if (window.width() > kScreenWidth || window.height() > kScreenHeight - kTitleBar)
    faults.push_back(title + " is " + std::to_string(window.width()) + " x " +
                     std::to_string(window.height()) + ", larger than the screen");
  std::function<void(QWidget*)> visit = [&](QWidget* parent) {
    std::vector<QWidget*> children;
    for (QObject* o : parent->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w && counted(w, &window)) children.push_back(w);
    }
    // A scrolled page may be larger than the viewport it scrolls in; its rows are
    // checked inside it.
    const bool viewport =
        parent->parentWidget() && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    if (auto* area = qobject_cast<QScrollArea*>(parent); area && area->widget())
      children.push_back(area->widget());
    // The page on show of a tab control.
    if (auto* tabs = qobject_cast<QTabWidget*>(parent); tabs && tabs->currentWidget())
      children.push_back(tabs->currentWidget());
    if (!own_parts(parent) && !viewport) {
      const QRect inside = parent == &window ? window.rect() : parent->rect();
      for (QWidget* w : children) {
        if (!inside.contains(w->geometry()))
          faults.push_back(name_of(w) + " lies outside " + name_of(parent));
        // A push button's caption needs its text and a little margin; a check box's its
        // size hint (box, gap and text).
        if (auto* b = qobject_cast<QPushButton*>(w);
            b && !b->text().isEmpty() &&
            b->width() < b->fontMetrics().horizontalAdvance(b->text()) + 6)
          faults.push_back(name_of(w) + " cuts its caption");
        if (auto* b = qobject_cast<QCheckBox*>(w);
            b && !b->text().isEmpty() && b->width() < b->sizeHint().width() - 2)
          faults.push_back(name_of(w) + " cuts its caption");
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty() &&
                                                l->pixmap().isNull() &&
                                                l->width() < l->sizeHint().width() - 2)
          faults.push_back(name_of(w) + " cuts its caption");
        // A box, list or caption pressed to two thirds of the height its text needs is a
        // row cut off (the twips-placed windows give a box a few pixels less).
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
             qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) &&
            3 * w->height() < 2 * w->minimumSizeHint().height())
          faults.push_back(name_of(w) + " is pressed to " + std::to_string(w->height()) +
                           " px high");
        if ((qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) &&
            static_cast<QAbstractButton*>(w)->text().trimmed().isEmpty() &&
            !captioned_on_its_row(w, children))
          faults.push_back(name_of(w) + " has no caption");
      }
      for (size_t a = 0; a < children.size(); ++a)
        for (size_t b = a + 1; b < children.size(); ++b)
          if (children[a]->geometry().intersects(children[b]->geometry()))
            faults.push_back(name_of(children[a]) + " overlaps " + name_of(children[b]) + " in " +
                             name_of(parent));
    }
    for (QWidget* w : children) visit(w);
  };
  visit(&window);
  return faults;
}

void expect_fits(QWidget& window) {
  window.show();
  QApplication::processEvents();
  for (const std::string& fault : layout_faults(window)) ADD_FAILURE() << fault;
}

// The window with each tab of a tab control (or of a tab bar) shown in turn.
template <class Tabs>
void expect_fits_on_each_tab(QWidget& window, Tabs& tabs) {
  const int shown = tabs.currentIndex();
  for (int page = 0; page < tabs.count(); ++page) {
    SCOPED_TRACE("tab " + tabs.tabText(page).toStdString());
    tabs.setCurrentIndex(page);
    expect_fits(window);
  }
  tabs.setCurrentIndex(shown);
}

// The window with each page of each of its tab controls, and each tab of a tab bar of its
// own that switches the window's frames.
void expect_fits_on_every_page(QWidget& window) {
  expect_fits(window);
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
    expect_fits_on_each_tab(window, *tabs);
  for (QTabBar* bar : window.findChildren<QTabBar*>())
    if (!qobject_cast<QTabWidget*>(bar->parentWidget())) expect_fits_on_each_tab(window, *bar);
}

class WindowLayoutFitTest : public RealSurveyWindowTest {};

TEST_F(WindowLayoutFitTest, EveryWindowFitsTheScreenWithoutOverlaps) {
  // The main window as it starts, then filling the screen over a real line in each view.
  {
    SCOPED_TRACE("start panel");
    expect_fits(*form_);
  }
  form_->resize(kScreenWidth, kScreenHeight - kTitleBar);
  create_database();
  import_file("iris-prosys/ip_data_normal.bin");
  show_first_node();
  auto* view = qobject_cast<QComboBox*>(form_->control(mainwin::Ctl::Combo_view));
  ASSERT_NE(view, nullptr);
  const auto every_view_fits = [&] {
    for (int index = 0; index < view->count(); ++index) {
      SCOPED_TRACE("view " + view->itemText(index).toStdString());
      view->setCurrentIndex(index);
      emit view->activated(index);
      QApplication::processEvents();
      expect_fits(*form_);
    }
  };
  every_view_fits();
  {
    // File > Open of a survey, the window keeping its size: the views take their places
    // below the node's header again.
    SCOPED_TRACE("after File > Open");
    std::string file = db::survey_database().path;
    int32_t status = -1;
    mainwin::open_database(*shell_, mainwin::kOpenDatabase, file, status);
    ASSERT_EQ(status, 0);
    QApplication::processEvents();
    every_view_fits();
  }

  // Every other window, made as the program makes it.
  using Make = std::function<std::unique_ptr<QWidget>()>;
  const auto made = [](auto make) -> Make {
    return [make] { return std::unique_ptr<QWidget>(make()); };
  };
  QWidget* main = form_.get();
  const std::vector<std::pair<const char*, Make>> windows = {
      {"import", made([main] { return new ImportForm(main); })},
      {"import of a file of no known kind", made([main, this] {
         const std::string unknown = (scratch_ / "notes.xyz").string();
         std::ofstream(unknown) << "not a survey file\n1 2 3\n";
         import::import_options().import_file_names = {unknown};
         return new ImportForm(main);
       })},
      {"about", made([] { return new AboutForm; })},
      {"edit data", made([] { return new EditDataForm; })},
      {"electrode coordinates", made([] { return new ElectrodeCoordinateForm; })},
      {"elrec coordinates", made([] { return new ElrecCoordinatesForm; })},
      {"file environment", made([] { return new FileEnvironmentForm; })},
      {"geosoft definitions", made([] { return new GeosoftDefinitionsForm; })},
      {"flip and scale", made([] { return new FlipScaleForm; })},
      {"line statistics", made([] { return new LineStatsForm; })},
      {"data mask", made([] { return new DataMaskForm; })},
      {"memory monitor", made([] { return new MemoryMonitorForm; })},
      {"node selection", made([] { return new NodeSelectionForm; })},
      {"point transform", made([] { return new PointTransformForm; })},
      {"program defaults", made([] { return new ProgramDefaultsForm; })},
      {"sql threshold", made([] { return new SqlThresholdForm; })},
      {"time channels", made([] { return new TimeChannelForm(db::survey_database().database); })},
      {"file viewer", made([] { return new FileViewerForm; })},
      {"mesh editor", made([] { return new export_qt::MeshEditorForm; })},
      {"data source", made([] { return new DataSourcePrompt; })},
      {"what's new", made([] { return new WhatsNewForm; })},
  };
  for (const auto& [what, make] : windows) {
    SCOPED_TRACE(what);
    expect_fits_on_every_page(*make());
  }
}

// A 1366 x 768 screen as the program's screen service reports it.
class LaptopScreen : public kestrine::desktop::Screen {
 public:
  kestrine::desktop::ScreenInfo info() override {
    kestrine::desktop::ScreenInfo screen;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.caption_height = kTitleBar;
    screen.frame_width = screen.frame_height = 0;
    return screen;
  }
};

// The output window over a real line, as it opens on that screen and filling it: every
// page (and every page of the UBC 3-D options) with each format's options shown.
TEST_F(WindowLayoutFitTest, TheOutputWindowFitsOnEveryPageForEveryFormat) {
  const auto previous = kestrine::desktop::install_screen(std::make_shared<LaptopScreen>());
  create_database();
  import_file("iris-prosys/ip_data_normal.bin");
  export_qt::OutputWindowForm output(nullptr, {}, form_.get());
  output.load();
  QComboBox* format = output.formatList();
  QTabWidget* pages = output.tabs();
  auto* ubc3d_pages = output.findChild<QTabWidget*>("Tab_ubc3dip");
  ASSERT_NE(ubc3d_pages, nullptr);
  for (const QSize size : {QSize(), QSize(kScreenWidth, kScreenHeight - kTitleBar)}) {
    if (size.isValid()) output.resize(size);
    const std::string shown = size.isValid() ? "filling the screen" : "as it opens";
    for (int f = -1; f < format->count(); ++f) {
      if (f >= 0) {
        format->setCurrentIndex(f);
        emit format->activated(f);
      }
      for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        for (int inner = 0; inner < (page == 3 ? ubc3d_pages->count() : 1); ++inner) {
          if (page == 3) ubc3d_pages->setCurrentIndex(inner);
          SCOPED_TRACE(shown + ", format " + format->currentText().toStdString() + ", page " +
                       pages->tabText(page).toStdString() +
                       (page == 3 ? " > " + ubc3d_pages->tabText(inner).toStdString() : ""));
          expect_fits(output);
        }
      }
    }
  }
  kestrine::desktop::install_screen(previous);
}

}  // namespace
}  // namespace orvex::mainwin_qt::testing
