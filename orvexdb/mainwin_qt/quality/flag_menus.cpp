#include "mainwin_qt/quality/flag_menus.h"

#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/display/line_stats_form.h"

#include "commands/node_commands_state.h"
#include "mainwin/node_commands/flag_commands.h"
#include "mainwin/shell/panel_boxes.h"
#include "qeltree/vb_tree_view.h"
#include "thresholds/flag_assignment.h"
#include "thresholds/saved_flag_sets.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <string>

namespace orvex::mainwin_qt {

namespace {

template <typename Handler>
QAction* item(QMenu* menu, const char* caption, const char* name, int index, QObject* owner,
              Handler handler) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  if (index >= 0) action->setProperty("Index", index);
  QObject::connect(action, &QAction::triggered, owner, handler);
  return action;
}

}  // namespace

void add_flag_menu_items(DatabaseForm& form, QMenu* database_menu, QMenu* node_menu,
                         QMenu* file_menu, QMenu* data_flags_menu) {
  QPointer<QWidget> window(&form);
  commands::node_commands_state().window.show_data_mask_window = [window] {
    if (window) show_data_mask_window(window);
  };
  if (file_menu) {
    QPointer<qel::VBTreeView> files =
        qobject_cast<qel::VBTreeView*>(form.control(mainwin::Ctl::TreeView_filelist));
    // The text of the selected file node, empty when none is selected.
    const auto selected_file = [files]() -> std::string {
      const int node = files ? files->SelectedNode() : 0;
      return node > 0 ? files->NodeText(node).toStdString() : std::string();
    };
    QMenu* set_flags = file_menu->addMenu(QStringLiteral("Set flags"));
    QMenu* off = set_flags->addMenu(QStringLiteral("Off"));
    QMenu* on = set_flags->addMenu(QStringLiteral("On"));
    const char* const captions[] = {"Use data", "Use Res", "Use IP"};
    for (int i = 0; i < 3; ++i) {
      item(off, captions[i], "menu_file_turn_flags_off", i, &form,
           [i, selected_file] { thresholds::menu_file_turn_flags_off(i, selected_file()); });
      item(on, captions[i], "menu_file_turn_flags_on", i, &form,
           [i, selected_file] { thresholds::menu_file_turn_flags_on(i, selected_file()); });
    }
  }
  if (node_menu)
    item(node_menu, "Mask multi-dipole data", "menu_mask_dipoles", -1, &form,
         [] { thresholds::menu_mask_dipoles(); });
  if (database_menu)
    item(database_menu, "Revert to raw decay data", "menu_clear_overrides", 1, &form,
         [] { mainwin::menu_clear_overrides(1); });
  if (data_flags_menu) {
    item(data_flags_menu, "Save Flags", "menu_data_flags_save", 0, &form,
         [] { thresholds::menu_data_flags_save(0); });
    item(data_flags_menu, "Restore Saved Flags", "menu_data_flags_save", 1, &form,
         [] { thresholds::menu_data_flags_save(1); });
  }
}

}  // namespace orvex::mainwin_qt
