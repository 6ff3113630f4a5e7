#include "mainwin_qt/display/display_controls_binding.h"

#include "desktop/desktop.h"
#include "errors/error_report.h"
#include "display/decay/decay_edit_saving.h"
#include "display/decay/decay_edit_state.h"
#include "display/display_controls.h"
#include "display/display_refresh.h"
#include "display/display_revision.h"
#include "display/node/node_display_state.h"
#include "display/selection/selection_handlers.h"
#include "mainwin/panels/node_panel.h"
#include "mainwin/shell/panel_boxes.h"
#include "mainwin_qt/shell/database_form.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <array>
#include <exception>
#include <optional>
#include <tuple>

namespace orvex::mainwin_qt {

namespace {

using display::DisplayControls;
using display::ListControl;
using display::RepeatControls;
using mainwin::Ctl;

// Time for a burst of input to settle before the widgets are brought up to date.
constexpr int kSyncDelayMs = 15;

// "Save" and "Undo" act on the picked repeat, the two "All" on every edited repeat.
struct SaveButtonFace {
  const char* caption;
  const char* tooltip;
};
constexpr SaveButtonFace kSaveButtons[4] = {
    {"Save", "Save the edited decay of the picked repeat"},
    {"Undo", "Undo the edits of the picked repeat's decay"},
    {"All", "Save the edited decays of every repeat"},
    {"All", "Undo the decay edits of every repeat"},
};
// A row over the top left corner of the decay graph (twips from the graph's corner).
constexpr int32_t kSaveLeft = 600, kSaveTop = 60, kSaveStep = 660, kSaveWidth = 620,
                  kSaveHeight = 285;

ControlBinding list_row(const char* name, int32_t index,
                        std::function<ListControl&(DisplayControls&)> list) {
  ControlBinding b;
  b.name = name;
  b.index = index;
  b.list = std::move(list);
  return b;
}

ControlBinding text_row(const char* name, int32_t index,
                        std::function<std::string(const DisplayControls&)> text) {
  ControlBinding b;
  b.name = name;
  b.index = index;
  b.text = std::move(text);
  return b;
}

ControlBinding visible_row(const char* name, std::function<bool(const DisplayControls&)> visible) {
  ControlBinding b;
  b.name = name;
  b.visible = std::move(visible);
  return b;
}

// A site-map option box: its member of the state and its click handler.
ControlBinding option_row(const char* name, int32_t index, bool DisplayControls::*member,
                          void (*handler)()) {
  ControlBinding b;
  b.name = name;
  b.index = index;
  b.check = [member](const DisplayControls& c) { return c.*member ? 1 : 0; };
  b.on_check = [member, handler](DisplayControls& c, bool checked) {
    c.*member = checked;
    if (handler) handler();
  };
  return b;
}

void add_lists(std::vector<ControlBinding>& rows) {
  using L = ListControl DisplayControls::*;
  const std::pair<const char*, L> lists[] = {
      {"Combo_data_type", &DisplayControls::Combo_data_type},
      {"Combo_frequency", &DisplayControls::Combo_frequency},
      {"Combo_array", &DisplayControls::Combo_array},
      {"Combo_reading_sense", &DisplayControls::Combo_reading_sense},
      {"Combo_Rx_dipole", &DisplayControls::Combo_Rx_dipole},
      {"Combo_component", &DisplayControls::Combo_component},
      {"Combo_time_windows", &DisplayControls::Combo_time_windows},
      {"Combo_file_list", &DisplayControls::Combo_file_list},
      {"Combo_view", &DisplayControls::Combo_view},
      {"Combo_coordinates", &DisplayControls::Combo_coordinates},
      {"Combo_cr_plot", &DisplayControls::Combo_cr_plot},
      {"Combo_display_diagonal", &DisplayControls::Combo_display_diagonal},
  };
  for (const auto& [name, member] : lists)
    rows.push_back(list_row(
        name, 0, [member = member](DisplayControls& c) -> ListControl& { return c.*member; }));
  for (ControlBinding& row : rows)
    if (std::string(row.name) == "Combo_reading_sense")
      row.tooltip = [](const DisplayControls& c) { return c.Combo_reading_sense_tooltip; };
    else if (std::string(row.name) == "Combo_cr_plot")
      row.visible = [](const DisplayControls& c) { return c.Combo_cr_plot_visible; };
  using Lines = std::array<ListControl, 2> DisplayControls::*;
  const std::tuple<const char*, Lines, bool DisplayControls::*> line_lists[] = {
      {"Combo_Rx_line", &DisplayControls::Combo_Rx_line, &DisplayControls::Combo_Rx_line_1_visible},
      {"Combo_Tx_line", &DisplayControls::Combo_Tx_line, &DisplayControls::Combo_Tx_line_1_visible},
  };
  for (const auto& [name, member, second_visible] : line_lists)
    for (size_t i = 0; i < 2; ++i) {
      rows.push_back(list_row(
          name, static_cast<int32_t>(i),
          [member = member, i](DisplayControls& c) -> ListControl& { return (c.*member)[i]; }));
      if (i == 1)
        rows.back().visible = [second_visible = second_visible](const DisplayControls& c) {
          return c.*second_visible;
        };
    }
}

void add_node_frame(std::vector<ControlBinding>& rows) {
  // The description and the use boxes are connected by the survey-tree wiring; here
  // they only show the state.
  rows.push_back(
      text_row("Text_description", 0, [](const DisplayControls& c) { return c.Text_description; }));
  for (int32_t k = 0; k < 6; ++k) {
    ControlBinding b;
    b.name = "Check_use_data";
    b.index = k;
    b.check = [k](const DisplayControls& c) {
      return c.Check_use_data[static_cast<size_t>(k)] ? 1 : 0;
    };
    rows.push_back(std::move(b));
  }
  rows.push_back(
      text_row("Text_revised", 0, [](const DisplayControls& c) { return c.Text_revised; }));
  rows.push_back(
      text_row("Text_data_count", 0, [](const DisplayControls& c) { return c.Text_data_count; }));
  rows.push_back(
      text_row("Text_num_data", 0, [](const DisplayControls& c) { return c.Text_num_data; }));
  rows.push_back(
      text_row("Text_NumSkipped", 0, [](const DisplayControls& c) { return c.Text_NumSkipped; }));
  ControlBinding validated;
  validated.name = "Check_validated";
  validated.check = [](const DisplayControls& c) { return c.Check_validated; };
  validated.on_check = [](DisplayControls& c, bool checked) {
    c.Check_validated = checked ? 1 : 0;
    mainwin::validated_clicked();
  };
  rows.push_back(std::move(validated));
  ControlBinding mask;
  mask.name = "Check_apply_mask";
  mask.check = [](const DisplayControls& c) { return c.Check_apply_mask ? 1 : 0; };
  mask.on_check = [](DisplayControls& c, bool checked) {
    c.Check_apply_mask = checked;
    display::apply_mask_clicked();
  };
  rows.push_back(std::move(mask));
}

void add_views(std::vector<ControlBinding>& rows) {
  rows.push_back(visible_row(
      "Frame_plan_display", [](const DisplayControls& c) { return c.Frame_plan_display_visible; }));
  rows.push_back(visible_row(
      "Frame_data_display", [](const DisplayControls& c) { return c.Frame_data_display_visible; }));
  rows.push_back(visible_row("Splitter_plot_display", [](const DisplayControls& c) {
    return c.Splitter_plot_display_visible;
  }));
  // The file list lies behind the selection frame.
  rows.push_back(visible_row("Frame_select_data",
                             [](const DisplayControls& c) { return c.Frame_select_data_visible; }));
  rows.push_back(visible_row(
      "TreeView_filelist", [](const DisplayControls& c) { return !c.Frame_select_data_visible; }));
  ControlBinding show_list;
  show_list.name = "Command_show_list";
  show_list.text = [](const DisplayControls& c) { return c.Command_show_list; };
  show_list.tooltip = [](const DisplayControls& c) { return c.Command_show_list_tooltip; };
  show_list.on_click = display::show_list_clicked;
  rows.push_back(std::move(show_list));
  rows.push_back(text_row("Label_reading_sense", 0,
                          [](const DisplayControls& c) { return c.Label_reading_sense; }));
  rows.push_back(text_row("Label_SD", 0, [](const DisplayControls& c) { return c.Label_SD; }));
  // The Mx caption of the point-values frame ("Phz" for frequency-domain data).
  rows.push_back(text_row("Label_Mx", 0, [](const DisplayControls& c) { return c.Label_Mx[0]; }));
  rows.back().named_array = true;
}

void add_site_map_options(std::vector<ControlBinding>& rows) {
  rows.push_back(option_row("Check_display_value", 0, &DisplayControls::Check_display_value,
                            display::display_value_clicked));
  rows.push_back(option_row("Check_show_links", 0, &DisplayControls::Check_show_links_0,
                            display::show_links_clicked));
  rows.push_back(option_row("Check_show_links", 1, &DisplayControls::Check_show_links_1,
                            display::show_links_clicked));
  rows.push_back(option_row("Check_hide_plotpoints", 0, &DisplayControls::Check_hide_plotpoints,
                            display::hide_plotpoints_clicked));
  rows.push_back(option_row("Check_show_elev", 0, &DisplayControls::Check_show_elev,
                            display::show_elev_clicked));
}

void add_repeat_panel(std::vector<ControlBinding>& rows) {
  using S = std::string RepeatControls::*;
  const std::pair<const char*, S> boxes[] = {
      {"Label_graph", &RepeatControls::Label_graph},
      {"Label_time_window", &RepeatControls::Label_time_window},
      {"Text_repeat_file", &RepeatControls::Text_repeat_file},
      {"Text_repeat_date", &RepeatControls::Text_repeat_date},
      {"Text_repeat_time", &RepeatControls::Text_repeat_time},
      {"Text_repeat_detrend", &RepeatControls::Text_repeat_detrend},
      {"Text_repeat_telluric", &RepeatControls::Text_repeat_telluric},
      {"Text_repeat_Tx_dipole", &RepeatControls::Text_repeat_Tx_dipole},
      {"Text_repeat_Rx_dipole", &RepeatControls::Text_repeat_Rx_dipole},
      {"Text_Tx_RC2Y", &RepeatControls::Text_Tx_RC2Y},
      {"Text_repeat_TxI", &RepeatControls::Text_repeat_TxI},
      {"Text_repeat_Vp", &RepeatControls::Text_repeat_Vp},
      {"Text_repeat_SP", &RepeatControls::Text_repeat_SP},
      {"Text_repeat_NCyc", &RepeatControls::Text_repeat_NCyc},
      {"Text_repeat_SD", &RepeatControls::Text_repeat_SD},
      {"Text_repeat_AppRes", &RepeatControls::Text_repeat_AppRes},
      {"Text_repeat_AppRes_model", &RepeatControls::Text_repeat_AppRes_model},
      {"Text_repeat_AppRes_zscore", &RepeatControls::Text_repeat_AppRes_zscore},
      {"Text_repeat_Mx", &RepeatControls::Text_repeat_Mx},
      {"Text_repeat_Mx_model", &RepeatControls::Text_repeat_Mx_model},
      {"Text_repeat_Mx_zscore", &RepeatControls::Text_repeat_Mx_zscore},
      // The point-values frame.
      {"Text_AppRes", &RepeatControls::Text_AppRes},
      {"Text_Mx", &RepeatControls::Text_Mx},
      {"Text_SD", &RepeatControls::Text_SD},
      {"Text_AppResError", &RepeatControls::Text_AppResError},
      {"Text_MxError", &RepeatControls::Text_MxError},
  };
  for (const auto& [name, member] : boxes)
    rows.push_back(text_row(
        name, 0, [member = member](const DisplayControls& c) { return c.repeat.*member; }));
  using Pair = std::array<std::string, 2> RepeatControls::*;
  const std::pair<const char*, Pair> pairs[] = {
      {"Text_repeat_TxLine", &RepeatControls::Text_repeat_TxLine},
      {"Text_repeat_RxLine", &RepeatControls::Text_repeat_RxLine},
      {"Text_repeat_error", &RepeatControls::Text_repeat_error},
  };
  for (const auto& [name, member] : pairs)
    for (size_t i = 0; i < 2; ++i)
      rows.push_back(text_row(
          name, static_cast<int32_t>(i),
          [member = member, i](const DisplayControls& c) { return (c.repeat.*member)[i]; }));
  // The error boxes take the user's values (their handler stores them in the readings).
  for (ControlBinding& row : rows)
    if (std::string(row.name) == "Text_repeat_error")
      row.store_text = [i = static_cast<size_t>(row.index)](DisplayControls& c,
                                                            const std::string& text) {
        c.repeat.Text_repeat_error[i] = text;
      };
  const char* electrodes[4] = {"Text_repeat_C1", "Text_repeat_C2", "Text_repeat_P1",
                               "Text_repeat_P2"};
  for (size_t e = 0; e < 4; ++e)
    for (size_t column = 0; column < 3; ++column)
      rows.push_back(text_row(
          electrodes[e], static_cast<int32_t>(column),
          [e, column](const DisplayControls& c) { return c.repeat.electrode_text[e][column]; }));
}

void add_decay_edit_buttons(std::vector<ControlBinding>& rows) {
  for (int16_t k = 0; k < 4; ++k) {
    ControlBinding b;
    b.name = "Command_save_decay";
    b.index = k;
    b.named_array = true;
    b.visible = [k](const DisplayControls& c) {
      return c.decay_edit_buttons_visible[static_cast<size_t>(k)];
    };
    b.enabled = [k](const DisplayControls& c) {
      return c.repeat.decay_save_enabled[static_cast<size_t>(k)];
    };
    b.on_click = [k] { display::Command_save_decay_Click(k); };
    rows.push_back(std::move(b));
  }
  // The null buttons and the current repeat's use boxes are made and connected beside
  // the decay graph; here they only follow the state.
  for (int32_t k = 0; k < 2; ++k) {
    ControlBinding b;
    b.name = "Command_null_decay_data";
    b.index = k;
    b.named_array = true;
    b.visible = [k](const DisplayControls& c) {
      return c.decay_edit_buttons_visible[static_cast<size_t>(4 + k)];
    };
    rows.push_back(std::move(b));
  }
  for (int32_t k = 0; k < 3; ++k) {
    ControlBinding b;
    b.name = "Check_repeat_use";
    b.index = k;
    b.named_array = true;
    b.check = [k](const DisplayControls& c) {
      return c.repeat.Check_repeat_use[static_cast<size_t>(k)] ? 1 : 0;
    };
    rows.push_back(std::move(b));
  }
  ControlBinding clear_edits;
  clear_edits.name = "Command_recalc_Mx";
  clear_edits.index = 4;
  clear_edits.named_array = true;
  clear_edits.enabled = [](const DisplayControls& c) { return c.repeat.clear_edits_enabled; };
  rows.push_back(std::move(clear_edits));
}

// The widget's control id when the window keeps it by name and index.
std::optional<Ctl> window_control(const char* name) {
  for (int i = 0; i < static_cast<int>(Ctl::Count_); ++i)
    if (mainwin::control_name(static_cast<Ctl>(i)) == name) return static_cast<Ctl>(i);
  return std::nullopt;
}

// Runs a handler of the user's choice; an error it raises is reported, not carried into
// the event loop.
template <typename F>
void run_reporting_errors(F&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("The display could not follow the choice: ", e);
  }
}

void set_text(QWidget* w, const std::string& value) {
  const QString text = QString::fromStdString(value);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    // A box the user is typing into keeps the typing.
    if (edit->hasFocus() && edit->isModified()) return;
    if (edit->text() != text) {
      edit->setText(text);
      // A value longer than its box shows from its start, the sign with it (the box
      // would scroll to the end it leaves the cursor at).
      edit->setCursorPosition(0);
    }
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->text() != text) label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    if (button->text() != text) button->setText(text);
  }
}

void set_list(QComboBox* combo, const ListControl& list) {
  bool same = combo->count() == list.count();
  for (int32_t i = 0; same && i < list.count(); ++i)
    same = combo->itemText(i).toStdString() == list.entry(i).text;
  if (!same) {
    combo->clear();
    for (const display::ListEntry& e : list.entries())
      combo->addItem(QString::fromStdString(e.text));
  }
  if (combo->currentIndex() != list.index()) combo->setCurrentIndex(list.index());
}

void set_check(QCheckBox* box, int32_t value) {
  const Qt::CheckState state = value == 2   ? Qt::PartiallyChecked
                               : value != 0 ? Qt::Checked
                                            : Qt::Unchecked;
  if (state == Qt::PartiallyChecked && !box->isTristate()) box->setTristate(true);
  if (box->checkState() != state) box->setCheckState(state);
}

}  // namespace

std::vector<ControlBinding> display_control_bindings() {
  std::vector<ControlBinding> rows;
  add_lists(rows);
  add_node_frame(rows);
  add_views(rows);
  add_site_map_options(rows);
  add_repeat_panel(rows);
  add_decay_edit_buttons(rows);
  return rows;
}

DisplayControlsBinding::DisplayControlsBinding(DatabaseForm& form) : QObject(&form), form_(form) {
  setObjectName(QStringLiteral("display_controls_binding"));
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  timer_->setInterval(kSyncDelayMs);
  connect(timer_, &QTimer::timeout, this, [this] { sync(); });
  for (ControlBinding& b : display_control_bindings()) bound_.push_back({std::move(b), nullptr});
  // The widgets there are now are connected before the window's own handlers: a typed
  // value is in the state before a handler runs, so a copy made while the handler
  // draws shows the typing, not the value before it.
  for (Bound& bound : bound_)
    if ((bound.widget = find(bound.binding))) connect_widget(bound);
  // Each time the event loop is about to wait, or a pass over the pending events (a
  // local loop's processEvents) ends: the widgets catch up with whatever ran.
  if (auto* dispatcher = QAbstractEventDispatcher::instance(thread())) {
    const auto follow = [this] {
      if (display::display_revision() != shown_revision_) schedule();
    };
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, follow);
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, follow);
  }
}

DisplayControlsBinding::~DisplayControlsBinding() = default;

std::vector<std::string> DisplayControlsBinding::unresolved() const {
  std::vector<std::string> names;
  for (const Bound& bound : bound_) {
    const ControlBinding& b = bound.binding;
    if (!bound.widget && !find(b))
      names.push_back(std::string(b.name) +
                      (b.named_array || b.index != 0 ? "_" + std::to_string(b.index) : ""));
  }
  return names;
}

QWidget* DisplayControlsBinding::find(const ControlBinding& b) const {
  if (!b.named_array)
    if (const std::optional<Ctl> c = window_control(b.name)) return form_.control(*c, b.index);
  const QString name = b.named_array
                           ? QStringLiteral("%1_%2").arg(QLatin1String(b.name)).arg(b.index)
                           : QString::fromLatin1(b.name);
  return form_.findChild<QWidget*>(name);
}

void DisplayControlsBinding::connect_widget(Bound& bound) {
  const ControlBinding& b = bound.binding;
  QWidget* w = bound.widget;
  if (b.list) {
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      auto list = b.list;
      // activated: the user's choice only, never the program's.
      connect(combo, &QComboBox::activated, this, [this, list](int index) {
        ListControl& l = list(display::display_controls());
        if (index >= 0 && index < l.count()) run_reporting_errors([&] { l.select(index); });
        sync();
      });
    }
  }
  if (b.on_check)
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      auto handler = b.on_check;
      connect(box, &QCheckBox::clicked, this, [this, handler](bool checked) {
        run_reporting_errors([&] { handler(display::display_controls(), checked); });
        sync();
      });
    }
  if (b.store_text)
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      auto store = b.store_text;
      connect(edit, &QLineEdit::textEdited, this, [store](const QString& text) {
        store(display::display_controls(), text.toStdString());
      });
    }
  if (b.on_click && !b.on_check)
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      auto handler = b.on_click;
      connect(button, &QAbstractButton::clicked, this, [this, handler] {
        run_reporting_errors(handler);
        sync();
      });
    }
}

void DisplayControlsBinding::sync() {
  timer_->stop();
  DisplayControls& c = display::display_controls();
  bool line_lists_moved = false;
  for (Bound& bound : bound_) {
    if (!bound.widget) {
      bound.widget = find(bound.binding);
      if (!bound.widget) continue;
      connect_widget(bound);
    }
    QWidget* w = bound.widget;
    const ControlBinding& b = bound.binding;
    const QSignalBlocker quiet(w);
    if (b.list)
      if (auto* combo = qobject_cast<QComboBox*>(w)) set_list(combo, b.list(c));
    if (b.text) set_text(w, b.text(c));
    if (b.tooltip) {
      const QString tip = QString::fromStdString(b.tooltip(c));
      if (w->toolTip() != tip) w->setToolTip(tip);
    }
    if (b.check)
      if (auto* box = qobject_cast<QCheckBox*>(w)) set_check(box, b.check(c));
    if (b.enabled) {
      const bool on = b.enabled(c);
      if (w->isEnabled() != on) w->setEnabled(on);
    }
    if (b.visible) {
      const bool on = b.visible(c);
      if (w->isHidden() == on) {
        w->setVisible(on);
        if (b.list) line_lists_moved = true;
      }
    }
  }
  // A second line list shown or hidden changes the widths of its row: the selection
  // panel's layout runs again.
  if (line_lists_moved)
    if (QWidget* panel = form_.control(Ctl::Picture_display_list)) {
      QResizeEvent again(panel->size(), panel->size());
      QCoreApplication::sendEvent(panel, &again);
    }
  show_floating_mx_box();
  // Read after the copy: the copy's own reads of the state count too.
  shown_revision_ = display::display_revision();
}

void DisplayControlsBinding::show_floating_mx_box() {
  QLineEdit* mx = mx_box_.data();
  if (!mx) return;
  const display::DecayEditState& d = display::decay_edit_state();
  const display::FloatingTextBox& box = d.Text_edit_decay_mx;
  const QSignalBlocker quiet(mx);
  if (box.visible) {
    set_text(mx, box.text);
    // The editor places the box in twips from the graph's corner.
    const auto screen = kestrine::desktop::current_screen().info();
    using kestrine::desktop::twips_to_pixels;
    QPoint at(twips_to_pixels(box.left - d.Grapher32_data_left, screen.dpi_x),
              twips_to_pixels(box.top - d.Grapher32_data_top, screen.dpi_y));
    if (QWidget* graph = form_.control(Ctl::Grapher32_data)) at += graph->pos();
    const QSize size(mx->fontMetrics().horizontalAdvance(mx->text()) + 16,
                     twips_to_pixels(box.height, screen.dpi_y));
    if (mx->geometry() != QRect(at, size)) mx->setGeometry(QRect(at, size));
    mx->raise();
  }
  if (mx->isHidden() == box.visible) mx->setVisible(box.visible);
}

void DisplayControlsBinding::schedule() {
  if (!timer_->isActive()) timer_->start();
}

DisplayControlsBinding* install_display_controls_binding(DatabaseForm& form) {
  const auto screen = kestrine::desktop::current_screen().info();
  using kestrine::desktop::twips_to_pixels;
  QWidget* graph = form.control(Ctl::Grapher32_data);
  QWidget* plot = graph ? graph->parentWidget() : nullptr;
  auto* binding = new DisplayControlsBinding(form);
  if (plot) {
    const QPoint corner = graph->pos();
    for (int32_t k = 0; k < 4; ++k) {
      auto* button = new QPushButton(QString::fromLatin1(kSaveButtons[k].caption), plot);
      button->setObjectName(QStringLiteral("Command_save_decay_%1").arg(k));
      button->setToolTip(QString::fromLatin1(kSaveButtons[k].tooltip));
      button->setGeometry(corner.x() + twips_to_pixels(kSaveLeft + kSaveStep * k, screen.dpi_x),
                          corner.y() + twips_to_pixels(kSaveTop, screen.dpi_y),
                          twips_to_pixels(kSaveWidth, screen.dpi_x),
                          twips_to_pixels(kSaveHeight, screen.dpi_y));
      button->hide();
    }
    auto* mx = new QLineEdit(plot);
    mx->setObjectName(QStringLiteral("Text_edit_decay_mx"));
    mx->setReadOnly(true);
    mx->setFocusPolicy(Qt::NoFocus);
    mx->hide();
    binding->mx_box_ = mx;
  }
  binding->schedule();
  return binding;
}

}  // namespace orvex::mainwin_qt
