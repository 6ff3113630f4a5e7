#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/display/display_controls_binding.h"
#include "eminv_qt/em_config_form.h"
#include "mainwin_qt/display/em_result_display_wiring.h"
#include "mainwin_qt/editor/repeat_edit_buttons.h"
#include "mainwin_qt/editor/repeat_grid_model.h"

#include "desktop/desktop.h"
#include "display/node/node_display_state.h"
#include "display/repeats/repeat_editor_state.h"
#include "display/repeats/repeat_points.h"
#include "display_qt/grapher_graph.h"
#include "display_qt/qel_pseudosection_display.h"
#include "eminv_qt/em_run_panel.h"
#include "mainwin_qt/display/panel_event_wiring.h"
#include "mainwin_qt/editor/reading_editor_controls.h"
#include "mainwin_qt/editor/reading_editor_wiring.h"
#include "mainwin_qt/display/site_map_control_wiring.h"
#include "mainwin_qt/display/site_map_picture_widget.h"
#include "processing/processing_state.h"
#include "qcolour/bgr_colour.h"
#include "qelplot/grapher.h"
#include "qelsplit/splitter.h"
#include "qeltree/vb_tree_view.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace orvex::mainwin_qt {

namespace {

using mainwin::ControlBox;
using mainwin::Ctl;
using C = Ctl;

// A picture box of the panel tree: its resize runs the panel's layout.
class PanelPicture : public QWidget {
 public:
  using Handler = std::function<void(int w, int h)>;
  explicit PanelPicture(QWidget* parent) : QWidget(parent) {}
  void on_resize(Handler h) { handler_ = std::move(h); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (handler_) handler_(event->size().width(), event->size().height());
  }

 private:
  Handler handler_;
};

// Design sizes of the window, in twips.
constexpr int32_t kDesignWidth = 15360;
constexpr int32_t kDesignHeight = 11520;

// A widget the display binding finds by its name alone (it has no place in the panel
// layouts); the box is in twips within the parent.
template <typename W>
W* add_named(QWidget* parent, const char* name, ControlBox design, double dpi_x, double dpi_y) {
  auto* w = new W(parent);
  w->setObjectName(QString::fromLatin1(name));
  using kestrine::desktop::twips_to_pixels;
  w->setGeometry(twips_to_pixels(design.left, dpi_x), twips_to_pixels(design.top, dpi_y),
                 twips_to_pixels(design.width, dpi_x), twips_to_pixels(design.height, dpi_y));
  return w;
}

// A box that only shows what the display puts in it.
QLineEdit* read_only(QLineEdit* box) {
  box->setReadOnly(true);
  return box;
}

}  // namespace

DatabaseForm::DatabaseForm(QWidget* parent, display::ReadingEditorKeyCommands keys)
    : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form_database"));
  setWindowTitle(QString::fromLatin1(kStartCaption));
  const auto screen = kestrine::desktop::current_screen().info();
  dpi_x_ = screen.dpi_x;
  dpi_y_ = screen.dpi_y;

  auto* client = new QWidget(this);
  setCentralWidget(client);
  build_start_panel(client);

  auto* outer = add<qel::Splitter>(C::Splitter_database, client, {0, 0, 12000, 9000});
  auto* left = add_panel(C::Picture_display_list, outer);
  auto* right = add_panel(C::Picture_splitter_right, outer);
  build_left_panel(left);

  auto* middle = add<qel::Splitter>(C::Splitter_pseudosection, right, {0, 0, 9000, 8000});
  add<QStatusBar>(C::StatusBar_display, right, {0, 8000, 9000, 300});
  auto* upper = add_panel(C::Picture_pseudosection_upper, middle);
  auto* lower = add_panel(C::Picture_pseudo_lower, middle);
  build_upper_panel(upper);
  // The two pseudosection panels; the display calls them through its panel list.
  auto& panels = display::display_controls().panels;
  panels.clear();
  for (int32_t i = 0; i < 2; ++i) {
    auto* panel = add<display_qt::QelPseudosectionDisplay>(C::QelPseudosectionDisplay, lower,
                                                           {0, 0, 9000, 1300}, i);
    panels.push_back(&panel->panel());
    wire_panel_events(*panel, i, qobject_cast<QStatusBar*>(control(C::StatusBar_display)));
  }

  timer_resize_ = new QTimer(this);
  timer_resize_->setObjectName(QStringLiteral("Timer_resize"));
  timer_resize_->setSingleShot(true);
  connect(timer_resize_, &QTimer::timeout, this, [this] { timerResizeTick(); });

  configure(outer, mainwin::kSplitterDatabase);
  configure(middle, mainwin::kSplitterPseudosection);
  configure(splitter(C::Splitter_plot_display), mainwin::kSplitterPlotDisplay);
  // The splitters' system button-face bar colour (&H8000000F).
  outer->setSplitterColor(static_cast<int>(0x8000000Fu));
  install_display_controls_binding(*this);
  // Every working panel stays hidden until a database is open.
  outer->hide();
  // The design size, within the screen with the window's caption and frame.
  resize(std::min(kestrine::desktop::twips_to_pixels(kDesignWidth, dpi_x_),
                  screen.width - 2 * screen.frame_width),
         std::min(kestrine::desktop::twips_to_pixels(kDesignHeight, dpi_y_),
                  screen.height - screen.caption_height - 2 * screen.frame_height));
  processing::processing_state().database_form = this;
  install_repeat_graphs(std::move(keys));
  install_repeat_edit_buttons(*this);
  install_reading_editor_controls(*this);
  wire_em_result_display(*this);
}

void DatabaseForm::install_repeat_graphs(display::ReadingEditorKeyCommands keys) {
  display::RepeatEditorState& editor = display::repeat_editor_state();
  const std::pair<Ctl, display::GraphApi**> graphs[] = {
      {C::Grapher32_data, &editor.Grapher32_data},
      {C::Grapher_res, &editor.Grapher_res},
      {C::Grapher_mx, &editor.Grapher_mx},
      {C::Grapher_electrodes, &editor.Grapher_electrodes}};
  for (const auto& [control, slot] : graphs)
    if (qel::Grapher* g = graph(control)) {
      repeat_graphs_.push_back(std::make_unique<display_qt::GrapherGraph>(g, dpi_x_, dpi_y_));
      *slot = repeat_graphs_.back().get();
    }
  if (auto* table = qobject_cast<QTableView*>(control(C::Grid_station_values))) {
    table->setModel(new RepeatGridModel(editor.Grid_station_values, table));
    table->setWordWrap(false);
    editor.Grid_station_values.width_twips =
        static_cast<int32_t>(kestrine::desktop::pixels_to_twips(table->width(), dpi_x_));
    editor.repeat_grid_filled = [this, table] { show_repeat_grid(*table); };
  }
  // The user's edits of the error boxes and steps of the repeat scroll bar.
  for (int32_t i = 0; i < 2; ++i)
    if (auto* box = qobject_cast<QLineEdit*>(control(C::Text_repeat_error, i)))
      connect(box, &QLineEdit::textEdited, this, [i](const QString& text) {
        display::Text_repeat_error_Change(i, text.toStdString());
      });
  if (auto* bar = qobject_cast<QScrollBar*>(control(C::VScroll_repeat)))
    connect(bar, &QScrollBar::valueChanged, this,
            [](int value) { display::VScroll_repeat_Change(value); });
  // Decay dragging, the profile-graph clicks and the keyboard shortcuts.
  wire_reading_editor(*this, std::move(keys));
}

void DatabaseForm::show_repeat_grid(QTableView& table) {
  const display::RepeatGrid& grid = display::repeat_editor_state().Grid_station_values;
  if (auto* model = qobject_cast<RepeatGridModel*>(table.model())) model->refill();
  // The stored widths were chosen for another font: a column is never narrower than its
  // texts, so no value is cut to "…".
  for (int32_t c = 0; c < grid.columns && static_cast<size_t>(c) < grid.column_widths.size(); ++c) {
    table.resizeColumnToContents(c);
    table.setColumnWidth(
        c, std::max(table.columnWidth(c), kestrine::desktop::twips_to_pixels(
                                              grid.column_widths[static_cast<size_t>(c)], dpi_x_)));
  }
}

DatabaseForm::~DatabaseForm() {
  if (processing::processing_state().database_form == this)
    processing::processing_state().database_form = nullptr;
  // The panels go with the window: the display must not call them afterwards.
  auto& panels = display::display_controls().panels;
  for (int32_t i = 0; i < 2; ++i)
    if (auto* p = qobject_cast<display_qt::QelPseudosectionDisplay*>(
            control(C::QelPseudosectionDisplay, i)))
      std::erase(panels, &p->panel());
  display::RepeatEditorState& editor = display::repeat_editor_state();
  editor.repeat_grid_filled = nullptr;
  for (display::GraphApi** slot : {&editor.Grapher32_data, &editor.Grapher_res, &editor.Grapher_mx,
                                   &editor.Grapher_electrodes})
    for (const auto& g : repeat_graphs_)
      if (*slot == g.get()) *slot = nullptr;
}

template <typename W>
W* DatabaseForm::add(Ctl c, QWidget* parent, ControlBox design, int32_t index) {
  auto* w = new W(parent);
  w->setObjectName(QString::fromLatin1(mainwin::control_name(c)));
  if (index > 0 || controls_.count({c, 0}) || c == C::Label_program || c == C::Check_use_data ||
      c == C::QelPseudosectionDisplay)
    w->setProperty("Index", index);
  using kestrine::desktop::twips_to_pixels;
  w->setGeometry(twips_to_pixels(design.left, dpi_x_), twips_to_pixels(design.top, dpi_y_),
                 twips_to_pixels(design.width, dpi_x_), twips_to_pixels(design.height, dpi_y_));
  controls_[{c, index}] = w;
  return w;
}

QWidget* DatabaseForm::add_panel(Ctl c, QWidget* parent) {
  auto* panel = add<PanelPicture>(c, parent, {0, 0, 4000, 4000});
  panel->on_resize([this, c](int w, int h) {
    using kestrine::desktop::pixels_to_twips;
    panel_resized(c, static_cast<int32_t>(pixels_to_twips(w, dpi_x_)),
                  static_cast<int32_t>(pixels_to_twips(h, dpi_y_)));
  });
  return panel;
}

void DatabaseForm::build_start_panel(QWidget* client) {
  auto* start = add<QFrame>(C::Picture_database, client, {0, 0, kDesignWidth, kDesignHeight});
  const char* captions[4] = {"Orvex database", "", "", ""};
  for (int32_t i = 0; i < 4; ++i) {
    auto* label = add<QLabel>(C::Label_program, start, {9000, 9000 + 400 * i, 5500, 375}, i);
    label->setText(QString::fromLatin1(captions[i]));
  }
}

void DatabaseForm::build_left_panel(QWidget* panel) {
  const char* const use_captions_short[3] = {"Data", "Res", "IP"};
  add<qel::VBTreeView>(C::TreeView_structure, panel, {36, 36, 2800, 4000});
  auto* select = add<QGroupBox>(C::Frame_select_data, panel, {36, 4100, 2800, 4500});
  const Ctl combos[] = {C::Combo_view,      C::Combo_coordinates,   C::Combo_array,
                        C::Combo_data_type, C::Combo_reading_sense, C::Combo_Rx_dipole,
                        C::Combo_component, C::Combo_file_list,     C::Combo_time_windows};
  int32_t top = 200;
  for (Ctl c : combos) {
    add<QComboBox>(c, select, {960, top, 1700, 315});
    top += 330;
  }
  add<QComboBox>(C::Combo_frequency, select, {960, 1190, 800, 315});
  for (Ctl c : {C::Combo_Tx_line, C::Combo_Rx_line})
    for (int32_t i = 0; i < 2; ++i) {
      auto* combo = add<QComboBox>(c, select, {960, top, 1700, 315}, i);
      if (i == 1) combo->hide();
      if (i == 1) top += 330;
    }
  add<QLineEdit>(C::Text_data_count, select, {960, top, 1700, 285});
  for (int32_t i = 3; i < 6; ++i)
    add<QCheckBox>(C::Check_use_data, select, {120 + 900 * (i - 3), top + 330, 800, 255}, i)
        ->setText(QString::fromLatin1(use_captions_short[i - 3]));
  // A caption before each list; the reading-sense caption follows the survey type below.
  const std::pair<const char*, int32_t> list_captions[] = {
      {"View", 0},  {"Coords", 1},  {"Array", 2},   {"Data", 3},     {"Dipole", 5},   {"Comp.", 6},
      {"Files", 7}, {"Windows", 8}, {"Tx Line", 9}, {"Rx Line", 10}, {"Readings", 11}};
  for (const auto& [caption, row] : list_captions) {
    auto* label = new QLabel(QString::fromLatin1(caption), select);
    using kestrine::desktop::twips_to_pixels;
    label->setGeometry(twips_to_pixels(60, dpi_x_), twips_to_pixels(230 + 330 * row, dpi_y_),
                       twips_to_pixels(880, dpi_x_), twips_to_pixels(255, dpi_y_));
  }
  // The caption of the reading-sense list follows the survey type ("Sense", "Comp", "Gain").
  add_named<QLabel>(select, "Label_reading_sense", {60, 200 + 4 * 330 + 30, 880, 255}, dpi_x_,
                    dpi_y_)
      ->setText(QStringLiteral("Sense"));
  auto* em = add<QGroupBox>(C::Frame_EMLayer_process, panel, {36, 4100, 2800, 2000});
  em->hide();
  add<QPlainTextEdit>(C::TextBox_EMLayer_progress, em, {60, 240, 2680, 1000})->setReadOnly(true);
  add<QProgressBar>(C::ProgressBar, em, {60, 1300, 2680, 255});
  add<QPushButton>(C::Command_stop_EMLayer, em, {60, 1620, 760, 315}, 0)
      ->setText(QStringLiteral("Start"));
  add<QPushButton>(C::Command_stop_EMLayer, em, {880, 1620, 760, 315}, 1)
      ->setText(QStringLiteral("Pause"));
  add<QLineEdit>(C::Text_EMLayer_skip, em, {1700, 1620, 300, 315})->setText(QStringLiteral("1"));
  add<QPushButton>(C::Command_done_EMLayer_progress, em, {2060, 1620, 700, 315})
      ->setText(QStringLiteral("Done"));
  eminv_qt::bind_em_run_panel(em);
  auto* stats = add<QGroupBox>(C::Frame_database_stats, panel, {36, 4100, 2800, 600});
  stats->hide();
  add<QLineEdit>(C::Text_num_data, stats, {1800, 200, 880, 285});
  add<QLineEdit>(C::Text_NumSkipped, stats, {1800, 500, 880, 285});
  add<qel::VBTreeView>(C::TreeView_filelist, panel, {36, 4700, 2800, 2000})->hide();
  add<QPushButton>(C::Command_show_list, panel, {60, 7500, 2700, 300})
      ->setText(QStringLiteral("Show File List"));
  auto* options =
      add<QGroupBox>(C::Frame_pseudosection_display_options, panel, {60, 7900, 2700, 900});
  auto* dot_label = new QLabel(QStringLiteral("Dot size"), options);
  auto* dot_size = new QLineEdit(options);
  dot_size->setObjectName(QStringLiteral("Text_dot_size"));
  using kestrine::desktop::twips_to_pixels;
  dot_label->setGeometry(twips_to_pixels(120, dpi_x_), twips_to_pixels(300, dpi_y_),
                         twips_to_pixels(900, dpi_x_), twips_to_pixels(255, dpi_y_));
  dot_size->setGeometry(twips_to_pixels(1080, dpi_x_), twips_to_pixels(285, dpi_y_),
                        twips_to_pixels(600, dpi_x_), twips_to_pixels(285, dpi_y_));
  wire_dot_size_box(dot_size);
  add_named<QLabel>(options, "Label_display_diagonal", {120, 600, 900, 255}, dpi_x_, dpi_y_)
      ->setText(QStringLiteral("Diagonal"));
  add_named<QComboBox>(options, "Combo_display_diagonal", {1080, 570, 1500, 300}, dpi_x_, dpi_y_);
}

void DatabaseForm::build_upper_panel(QWidget* panel) {
  auto* node = add<QGroupBox>(C::Frame_node_description, panel, {0, 0, 9000, 900});
  const char* const use_captions[3] = {"Use Data", "Use Res", "Use IP"};
  for (int32_t i = 0; i < 3; ++i)
    add<QCheckBox>(C::Check_use_data, node, {7290, 45 + 270 * i, 1650, 255}, i)
        ->setText(QString::fromLatin1(use_captions[i]));
  // The description ends where the use flags begin.
  add<QLineEdit>(C::Text_description, node, {120, 200, 6850, 285});
  add_named<QLabel>(node, "Label_revised", {120, 570, 800, 255}, dpi_x_, dpi_y_)
      ->setText(QStringLiteral("Revised"));
  read_only(add_named<QLineEdit>(node, "Text_revised", {960, 540, 1300, 285}, dpi_x_, dpi_y_));
  // The check boxes take the width their captions need, one after the other.
  int32_t left = 2400;
  for (const auto& [name, caption] :
       {std::pair{"Check_validated", "Validated"},
        std::pair{"Check_apply_mask", "Apply data mask to display"}}) {
    auto* box = add_named<QCheckBox>(node, name, {left, 560, 1000, 255}, dpi_x_, dpi_y_);
    box->setText(QString::fromLatin1(caption));
    box->resize(box->sizeHint().width(), box->height());
    left += static_cast<int32_t>(kestrine::desktop::pixels_to_twips(box->width(), dpi_x_)) + 150;
  }

  auto* plan = add<QGroupBox>(C::Frame_plan_display, panel, {0, 870, 9000, 5000});
  add<QLabel>(C::Status_site_map, plan, {60, 4600, 5400, 240});
  add<QScrollBar>(C::VScroll_scale, plan, {60, 200, 255, 4500});
  add<QScrollBar>(C::VScroll_y_centre, plan, {8700, 200, 255, 4500});
  add<QPushButton>(C::Command_reset, plan, {8380, 4700, 300, 255});
  add<QScrollBar>(C::HScroll_x_centre, plan, {330, 4700, 8000, 255})
      ->setOrientation(Qt::Horizontal);
  wire_site_map_controls(qobject_cast<QScrollBar*>(control(C::VScroll_scale)),
                         qobject_cast<QScrollBar*>(control(C::HScroll_x_centre)),
                         qobject_cast<QScrollBar*>(control(C::VScroll_y_centre)),
                         qobject_cast<QPushButton*>(control(C::Command_reset)));
  add<SiteMapPictureWidget>(C::Picture_site_map, plan, {330, 200, 8340, 4280})
      ->attach(qobject_cast<QScrollBar*>(control(C::VScroll_scale)),
               qobject_cast<QLabel*>(control(C::Status_site_map)));
  // The check boxes take the width of their captions; the layout packs them from the right.
  const auto caption_box = [](QCheckBox* box, const char* caption) {
    box->setText(QString::fromLatin1(caption));
    box->resize(box->sizeHint().width(), box->height());
  };
  caption_box(add<QCheckBox>(C::Check_display_value, plan, {1530, 4630, 1300, 240}),
              "Display value");
  caption_box(add<QCheckBox>(C::Check_show_elev, plan, {3000, 4630, 1100, 240}), "Elevation");
  caption_box(add<QCheckBox>(C::Check_hide_plotpoints, plan, {4140, 4630, 1700, 240}),
              "Hide plotpoints");
  const char* const link_captions[2] = {"Show links", "Show all links"};
  for (int32_t i = 0; i < 2; ++i)
    caption_box(add<QCheckBox>(C::Check_show_links, plan, {5940 + 1410 * i, 4630, 1350, 240}, i),
                link_captions[i]);

  auto* plot = add<qel::Splitter>(C::Splitter_plot_display, panel, {0, 0, 9000, 5000});
  build_plot_panels(add_panel(C::Picture_plot_upper, plot), add_panel(C::Picture_plot_lower, plot));

  auto* data_frame = add<QGroupBox>(C::Frame_data_display, panel, {0, 915, 9000, 5000});
  data_frame->hide();
  // Two columns of repeat details, each box after its caption, one row of 270 twips each.
  constexpr int32_t kRow = 270, kFirstRow = 200, kRows = 13;
  constexpr int32_t kFramesHeight = kFirstRow + kRows * kRow + 60;
  add<QGroupBox>(C::Frame_repeat_buttons, data_frame, {7100, 200, 1900, kFramesHeight});
  add<QLabel>(C::Label_graph, data_frame, {120, 300 + kFramesHeight, 8600, 255});
  add<QLabel>(C::Label_time_window, data_frame, {120, 600 + kFramesHeight, 8600, 255});
  add<QLineEdit>(C::Text_repeat_file, data_frame, {2000, 900 + kFramesHeight, 6700, 285});
  add_named<QLabel>(data_frame, "Label_repeat_file", {120, 930 + kFramesHeight, 1800, 255}, dpi_x_,
                    dpi_y_)
      ->setText(QStringLiteral("Data file"));
  auto* repeats_left =
      add<QGroupBox>(C::Frame_repeats_left, data_frame, {120, 200, 3600, kFramesHeight});
  auto* repeats_right =
      add<QGroupBox>(C::Frame_repeats_right, data_frame, {3800, 200, 3600, kFramesHeight});
  add<QScrollBar>(C::VScroll_repeat, data_frame, {7500, 200, 255, kFramesHeight});
  const auto caption = [this](QWidget* frame, int32_t row, const char* text) {
    using kestrine::desktop::twips_to_pixels;
    auto* label = new QLabel(QString::fromLatin1(text), frame);
    label->setGeometry(twips_to_pixels(120, dpi_x_),
                       twips_to_pixels(kFirstRow + kRow * row, dpi_y_),
                       twips_to_pixels(1650, dpi_x_), twips_to_pixels(255, dpi_y_));
  };
  struct DetailRow {
    Ctl box;
    int32_t index;
    const char* caption;
  };
  const DetailRow left_rows[] = {{C::Text_repeat_date, 0, "Date"},
                                 {C::Text_repeat_detrend, 0, "Detrend"},
                                 {C::Text_repeat_TxI, 0, "TxI (mA)"},
                                 {C::Text_repeat_Vp, 0, "Vp (mV)"},
                                 {C::Text_repeat_NCyc, 0, "Cycles"},
                                 {C::Text_repeat_SD, 0, "SD"},
                                 {C::Text_repeat_AppRes, 0, "Res / K"},
                                 {C::Text_repeat_AppRes_model, 0, "Res model"},
                                 {C::Text_repeat_AppRes_zscore, 0, "Res diff / Z"},
                                 {C::Text_repeat_error, 0, "Res error"}};
  int32_t row = 0;
  for (const DetailRow& r : left_rows) {
    add<QLineEdit>(r.box, repeats_left, {1800, kFirstRow + kRow * row, 1700, 255}, r.index);
    caption(repeats_left, row++, r.caption);
  }
  const DetailRow right_rows[] = {{C::Text_repeat_time, 0, "Time"},
                                  {C::Text_repeat_telluric, 0, "Telluric"},
                                  {C::Text_Tx_RC2Y, 0, "Component"},
                                  {C::Text_repeat_SP, 0, "SP"},
                                  {C::Text_repeat_Mx, 0, "Mx"},
                                  {C::Text_repeat_Mx_model, 0, "Mx model"},
                                  {C::Text_repeat_Mx_zscore, 0, "Mx diff / Z"},
                                  {C::Text_repeat_error, 1, "Mx error"}};
  row = 0;
  for (const DetailRow& r : right_rows) {
    add<QLineEdit>(r.box, repeats_right, {1800, kFirstRow + kRow * row, 1700, 255}, r.index);
    caption(repeats_right, row++, r.caption);
  }
  // The lines and electrodes: the transmitter side on the left, the receiver side on the
  // right, each on the rows after the longer column of values.
  const int32_t line_row = 10;
  caption(repeats_left, line_row, "Tx Line");
  caption(repeats_right, line_row, "Rx Line");
  for (Ctl c : {C::Text_repeat_TxLine, C::Text_repeat_RxLine}) {
    for (int32_t i = 0; i < 2; ++i)
      add<QLineEdit>(c, c == C::Text_repeat_TxLine ? repeats_left : repeats_right,
                     {1800 + 860 * i, kFirstRow + kRow * line_row, 840, 255}, i);
  }
  const std::pair<Ctl, const char*> electrodes[] = {{C::Text_repeat_C1, "C1 / Tx dipole"},
                                                    {C::Text_repeat_C2, "C2"},
                                                    {C::Text_repeat_P1, "P1 / Rx dipole"},
                                                    {C::Text_repeat_P2, "P2"}};
  for (const auto& [c, text] : electrodes) {
    const bool tx = c == C::Text_repeat_C1 || c == C::Text_repeat_C2;
    const bool first = c == C::Text_repeat_C1 || c == C::Text_repeat_P1;
    const int32_t electrode_row = line_row + (first ? 1 : 2);
    caption(tx ? repeats_left : repeats_right, electrode_row, text);
    for (int32_t i = 0; i < 3; ++i)
      add<QLineEdit>(c, tx ? repeats_left : repeats_right,
                     {1800, kFirstRow + kRow * electrode_row, 860, 255}, i);
  }
  add<QLineEdit>(C::Text_repeat_Tx_dipole, repeats_left,
                 {2700, kFirstRow + kRow * (line_row + 1), 600, 255});
  add<QLineEdit>(C::Text_repeat_Rx_dipole, repeats_right,
                 {2700, kFirstRow + kRow * (line_row + 1), 600, 255});

  auto* point = add<QGroupBox>(C::Frame_current_point_values, panel, {60, 5400, 8900, 600});
  // The means of the current cell's used repeats, each box after its caption; the Mx
  // and Vp captions follow the data and survey type.
  struct PointValue {
    const char* label;
    const char* caption;
    const char* box;
  };
  const PointValue values[] = {{"Label_AppRes", "Res", "Text_AppRes"},
                               {"Label_Mx_0", "Mx", "Text_Mx"},
                               {"Label_SD", " Vp", "Text_SD"},
                               {"Label_AppResError", "CRx", "Text_AppResError"},
                               {"Label_MxError", "SD", "Text_MxError"}};
  for (int32_t k = 0; k < 5; ++k) {
    const PointValue& v = values[k];
    add_named<QLabel>(point, v.label, {120 + 1560 * k, 250, 500, 255}, dpi_x_, dpi_y_)
        ->setText(QString::fromLatin1(v.caption));
    read_only(add_named<QLineEdit>(point, v.box, {620 + 1560 * k, 220, 1000, 285}, dpi_x_, dpi_y_));
  }
}

void DatabaseForm::build_plot_panels(QWidget* upper, QWidget* lower) {
  add<qel::Grapher>(C::Grapher32_data, upper, {0, 0, 6100, 3000});
  // The frequency-domain plot kind, over the graph's top right beside the decay-edit
  // buttons; shown for frequency-domain data only.
  add_named<QComboBox>(upper, "Combo_cr_plot", {3400, 60, 1500, 300}, dpi_x_, dpi_y_)->hide();
  // Wide enough for the option boxes and the six columns of the repeat strip.
  add<QGroupBox>(C::Frame_toggle, upper, {5250, 0, 3750, 3000});
  add<qel::Grapher>(C::Grapher_res, lower, {0, 0, 2900, 400});
  add<qel::Grapher>(C::Grapher_mx, lower, {0, 430, 2900, 400});
  add<QTableView>(C::Grid_station_values, lower, {2930, 0, 3000, 860});
  add<qel::Grapher>(C::Grapher_electrodes, lower, {6000, 0, 2900, 860});
  add<QScrollBar>(C::VScroll_EM_scale, lower, {0, 0, 255, 800})->hide();
  add<QFrame>(C::Picture_EM_model, lower, {0, 0, 2900, 860})->hide();
  add<qel::Grapher>(C::qzGraph_inversion_RMS, lower, {0, 0, 2900, 860})->hide();
  add<qel::Grapher>(C::qzGraph_EM_profile, lower, {0, 0, 2900, 860})->hide();
}

void DatabaseForm::configure(qel::Splitter* s, const mainwin::SplitterSettings& settings) {
  s->setOrientation(settings.orientation);
  s->setSplitterSize(settings.splitter_size);
  s->setMinSize1(settings.min_size1);
  s->setMinSize2(settings.min_size2);
  s->setRatioFromTop(settings.ratio);
  s->setChild1(QString::fromLatin1(mainwin::control_name(settings.child1)));
  s->setChild2(QString::fromLatin1(mainwin::control_name(settings.child2)));
}

QWidget* DatabaseForm::control(Ctl c, int32_t index) const {
  auto it = controls_.find({c, index});
  return it == controls_.end() ? nullptr : it->second;
}

qel::Splitter* DatabaseForm::splitter(Ctl c) const {
  return qobject_cast<qel::Splitter*>(control(c));
}

qel::Grapher* DatabaseForm::graph(Ctl c) const { return qobject_cast<qel::Grapher*>(control(c)); }

ControlBox DatabaseForm::box(Ctl c, int32_t index) const {
  QWidget* w = control(c, index);
  if (!w) return {};
  using kestrine::desktop::pixels_to_twips;
  const QRect g = w->geometry();
  const auto tx = [&](int px) {
    return static_cast<int32_t>(std::lround(pixels_to_twips(px, dpi_x_)));
  };
  const auto ty = [&](int px) {
    return static_cast<int32_t>(std::lround(pixels_to_twips(px, dpi_y_)));
  };
  return {tx(g.x()), ty(g.y()), tx(g.width()), ty(g.height()), !w->isHidden()};
}

template <typename F>
void DatabaseForm::lay_out(F&& layout) {
  mainwin::PanelBoxes boxes;
  for (const auto& [key, w] : controls_)
    boxes.at(key.first, key.second) = box(key.first, key.second);
  const auto before = boxes.all();
  layout(boxes);
  using kestrine::desktop::twips_to_pixels;
  for (const auto& [key, b] : boxes.all()) {
    auto old = before.find(key);
    QWidget* w = control(key.first, key.second);
    if (!w || (old != before.end() && old->second == b)) continue;
    if (old == before.end() || old->second.visible != b.visible) w->setVisible(b.visible);
    w->setGeometry(twips_to_pixels(b.left, dpi_x_), twips_to_pixels(b.top, dpi_y_),
                   twips_to_pixels(b.width, dpi_x_), twips_to_pixels(b.height, dpi_y_));
  }
}

void DatabaseForm::panel_resized(Ctl panel, int32_t w, int32_t h) {
  switch (panel) {
    case C::Picture_display_list:
      lay_out([&](mainwin::PanelBoxes& b) { mainwin::layout_display_list(w, h, b); });
      break;
    case C::Picture_splitter_right:
      lay_out([&](mainwin::PanelBoxes& b) { mainwin::layout_splitter_right(w, h, b); });
      break;
    case C::Picture_pseudosection_upper: {
      bool laid_out = false;
      const int32_t mode = processing::processing_state().site_map.data.coordinate_mode;
      lay_out([&](mainwin::PanelBoxes& b) {
        laid_out = mainwin::layout_pseudosection_upper(w, h, mode, b);
      });
      if (laid_out) arm_resize_timer();
      break;
    }
    case C::Picture_plot_upper:
      lay_out([&](mainwin::PanelBoxes& b) { mainwin::layout_plot_upper(w, h, b); });
      break;
    case C::Picture_plot_lower:
      lay_out([&](mainwin::PanelBoxes& b) { mainwin::layout_plot_lower(w, h, b); });
      break;
    case C::Picture_pseudo_lower:
      lay_out([&](mainwin::PanelBoxes& b) { mainwin::layout_pseudo_lower(w, h, b); });
      break;
    default:
      break;
  }
}

void DatabaseForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (isMinimized()) return;
  using kestrine::desktop::pixels_to_twips;
  const QSize inner = centralWidget()->size();
  const auto w = static_cast<int32_t>(pixels_to_twips(inner.width(), dpi_x_));
  const auto h = static_cast<int32_t>(pixels_to_twips(inner.height(), dpi_y_));
  lay_out([&](mainwin::PanelBoxes& b) { mainwin::layout_window(false, w, h, b); });
  if (mainwin::display_axes_hold_data()) arm_resize_timer();
}

void DatabaseForm::arm_resize_timer() { timer_resize_->start(mainwin::kResizeTimerInterval); }

void DatabaseForm::disarm_resize_timer() { timer_resize_->stop(); }

int32_t DatabaseForm::combo_view_index() const {
  auto* combo = qobject_cast<QComboBox*>(control(C::Combo_view));
  return combo ? combo->currentIndex() : -1;
}

void DatabaseForm::refresh_graph(Ctl c, int32_t iAct) {
  if (qel::Grapher* g = graph(c)) g->RefreshGraph(iAct);
}

QWidget* DatabaseForm::form_control(processing::FormControl c) const {
  using F = processing::FormControl;
  switch (c) {
    case F::Picture_site_map:
      return control(C::Picture_site_map);
    case F::Grapher32_data:
      return control(C::Grapher32_data);
    case F::Grapher_res:
      return control(C::Grapher_res);
    case F::Grapher_mx:
      return control(C::Grapher_mx);
    case F::Grapher_electrodes:
      return control(C::Grapher_electrodes);
    case F::Grid_station_values:
      return control(C::Grid_station_values);
    case F::qzGraph_inversion_RMS:
      return control(C::qzGraph_inversion_RMS);
    case F::qzGraph_EM_profile:
      return control(C::qzGraph_EM_profile);
    case F::Picture_EM_model:
      return control(C::Picture_EM_model);
    case F::VScroll_EM_scale:
      return control(C::VScroll_EM_scale);
    case F::Picture_database:
      return control(C::Picture_database);
    case F::Splitter_database:
      return control(C::Splitter_database);
    case F::Check_EM_inversion_config:
      return findChild<QWidget*>(QStringLiteral("Check_EM_inversion_config"));
  }
  return nullptr;
}

void DatabaseForm::erase(processing::FormControl picture) {
  if (QWidget* w = form_control(picture)) w->update();
}

void DatabaseForm::clear_all(processing::FormControl graph_control) {
  if (auto* g = qobject_cast<qel::Grapher*>(form_control(graph_control))) g->ClearAll();
}

void DatabaseForm::set_visible(processing::FormControl c, bool visible) {
  if (QWidget* w = form_control(c)) w->setVisible(visible);
}

bool DatabaseForm::is_visible(processing::FormControl c) const {
  const QWidget* w = form_control(c);
  return w && !w->isHidden();
}

void DatabaseForm::clear_cells(processing::FormControl grid) {
  if (auto* table = qobject_cast<QTableView*>(form_control(grid)))
    if (auto* model = qobject_cast<RepeatGridModel*>(table->model())) model->clear_cells();
}

void DatabaseForm::set_program_label(int element, const std::string& caption) {
  if (auto* label = qobject_cast<QLabel*>(control(C::Label_program, element)))
    label->setText(QString::fromStdString(caption));
}

void DatabaseForm::unload_em_inversion_config() {
  if (auto* config = findChild<eminv_qt::EmConfigForm*>(QStringLiteral("Form_EM_inversion_config")))
    config->unload();
}

}  // namespace orvex::mainwin_qt
