#include "mainwin_qt/shell/survey_tree_wiring.h"

#include "mainwin_qt/shell/database_form.h"

#include "commands/node_commands_state.h"
#include "db/survey_database.h"
#include "dbmaint/survey/survey_tree_load.h"
#include "display/node/node_display_state.h"
#include "mainwin/node_commands/component_name_command.h"
#include "mainwin/node_commands/default_errors.h"
#include "mainwin/panels/display_interaction_state.h"
#include "mainwin/node_commands/line_merge.h"
#include "mainwin/node_commands/modify_node_actions.h"
#include "mainwin/node_commands/modify_node_command.h"
#include "mainwin/node_commands/node_move.h"
#include "mainwin/panels/node_panel.h"
#include "mainwin/node_commands/node_removal.h"
#include "mainwin/shell/panel_boxes.h"
#include "mainwin/node_commands/recalculate_menu.h"
#include "mainwin/panels/survey_tree_events.h"
#include "qeltree/vb_tree_view.h"

#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>

#include <utility>

namespace orvex::mainwin_qt {

namespace {
using C = mainwin::Ctl;
}  // namespace

SurveyTreeWiring::SurveyTreeWiring(DatabaseForm& form, QMenu* node_menu,
                                   commands::SurveyTreeServices services)
    : QObject(&form), form_(form), node_menu_(node_menu), services_(std::move(services)) {
  tree_ = qobject_cast<qel::VBTreeView*>(form.control(C::TreeView_structure));
  file_list_ = qobject_cast<qel::VBTreeView*>(form.control(C::TreeView_filelist));
  file_menu_ = new QMenu(QStringLiteral("Current File"), &form);
  file_menu_->setObjectName(QStringLiteral("menu_current_file"));
  QAction* file_delete = file_menu_->addAction(QStringLiteral("Delete"));
  file_delete->setObjectName(QStringLiteral("menu_file_delete"));
  connect(file_delete, &QAction::triggered, this, [this] {
    const int selected = file_list_ ? file_list_->SelectedNode() : 0;
    mainwin::menu_file_delete(selected > 0 ? file_list_->NodeText(selected).toStdString() : "");
  });
  if (node_menu_) add_node_items(node_menu_);

  commands::node_commands_state().window.popup_menu = [this](const std::string& menu) {
    QMenu* shown = menu == "Current File" ? file_menu_ : node_menu_;
    if (shown) shown->popup(QCursor::pos());
  };
  if (file_list_)
    connect(file_list_, &qel::VBTreeView::MouseDown, this, [](int button, int, int, int) {
      mainwin::tree_mouse_down(mainwin::TreeKind::file_list, button);
    });
  if (tree_) {
    view_ = std::make_unique<commands::HostedSurveyTree<qel::VBTreeView>>(*tree_);
    display::NodeDisplayState& nodes = display::node_display_state();
    nodes.tree = view_.get();
    // The site-map pick and the line moves select nodes in the same tree.
    mainwin::display_interaction_state().tree = view_.get();
    commands::node_commands_state().tree = view_.get();
    nodes.services.load_survey_tree = [this](int32_t& status) {
      dbmaint::HostedTree<qel::VBTreeView> control(*tree_);
      dbmaint::load_survey_structure(db::survey_database(), control, status);
    };
    nodes.services.highlight_node = [this](int32_t node) {
      tree_->setNodeHilited(0, false);
      tree_->setNodeHilited(node, true);
    };
    connect(tree_, &qel::VBTreeView::NodeClick, this, [this](int node) {
      mainwin::structure_node_click(*view_, node, display::save_decay_edits, services_);
    });
    connect(tree_, &qel::VBTreeView::NodeCheck, this,
            [this](int) { mainwin::structure_node_check(*view_, services_); });
    connect(tree_, &qel::VBTreeView::MouseDown, this, [](int button, int, int, int) {
      mainwin::tree_mouse_down(mainwin::TreeKind::structure, button);
    });
  }
  for (int k = 0; k < 6; ++k) {
    auto* box = qobject_cast<QCheckBox*>(form.control(C::Check_use_data, k));
    if (!box) continue;
    connect(box, &QCheckBox::clicked, this, [k](bool checked) {
      display::display_controls().Check_use_data[static_cast<size_t>(k)] = checked;
      mainwin::use_data_clicked(k);
    });
  }
  if (auto* text = qobject_cast<QLineEdit*>(form.control(C::Text_description)))
    connect(text, &QLineEdit::textEdited, this, [](const QString& value) {
      display::display_controls().Text_description = value.toStdString();
      mainwin::description_changed();
    });
}

SurveyTreeWiring::~SurveyTreeWiring() {
  display::NodeDisplayState& nodes = display::node_display_state();
  if (nodes.tree == view_.get()) {
    nodes.tree = nullptr;
    // Without a window there is no tree: the display skips loading and highlighting it.
    nodes.services.load_survey_tree = nullptr;
    nodes.services.highlight_node = nullptr;
  }
  commands::node_commands_state().window.popup_menu = nullptr;
  if (mainwin::display_interaction_state().tree == view_.get())
    mainwin::display_interaction_state().tree = nullptr;
}

void SurveyTreeWiring::add_node_items(QMenu* node_menu) {
  const auto item = [this](QMenu* menu, const char* caption, const char* name, auto handler) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  item(node_menu, "Create a new node", "menu_create_node", [] { mainwin::menu_create_node(); });
  QMenu* move = node_menu->addMenu(QStringLiteral("Move"));
  const char* const moves[] = {"The current node", "Child nodes only"};
  for (int i = 0; i < 2; ++i)
    item(move, moves[i], "menu_move_node", [this, i] {
      if (view_) mainwin::menu_move_node(*view_, i);
    })->setProperty("Index", i);
  item(node_menu, "Delete the current node", "menu_delete_node", [this] {
    if (view_) mainwin::menu_delete_node(*view_);
  });
  QMenu* by_type = node_menu->addMenu(QStringLiteral("Delete data of type"));
  for (int i = 0; i <= mainwin::kDeleteUseDataOff; ++i) {
    if (i == 7) {
      by_type->addSeparator();
      continue;
    }
    const std::string caption = i == mainwin::kDeleteByTimeWindow ? "By Time Window"
                                : i == mainwin::kDeleteUseDataOff ? "With Use Data turned off"
                                                                  : mainwin::delete_item_caption(i);
    item(by_type, caption.c_str(), "menu_delete_data_type", [this, i] {
      if (view_) mainwin::menu_delete_data_type(*view_, i);
    })->setProperty("Index", i);
  }
  QMenu* modify = node_menu->addMenu(QStringLiteral("Modify"));
  item(modify, "Merge Lines", "menu_merge_lines", [this] {
    if (view_) mainwin::menu_merge_lines(*view_);
  });
  for (int i = 0; i < static_cast<int>(mainwin::kModifyItems.size()); ++i)
    item(modify, mainwin::kModifyItems[static_cast<size_t>(i)].caption, "menu_modify_node", [i] {
      mainwin::menu_modify_node(i);
    })->setProperty("Index", i);
  item(node_menu, "Set Component Name", "menu_set_component_name",
       [] { mainwin::menu_set_component_name(); });
  item(node_menu, "Assign Default Errors", "menu_assign_node_errors",
       [] { mainwin::menu_assign_node_errors(); });
  QMenu* recalc = node_menu->addMenu(QStringLiteral("Recalculate"));
  for (int i = 0; i < static_cast<int>(mainwin::kRecalcMenuItems.size()); ++i)
    item(recalc, mainwin::kRecalcMenuItems[static_cast<size_t>(i)].caption, "menu_recalc_data",
         [i] { mainwin::menu_recalc_data(i); })
        ->setProperty("Index", i);
}

}  // namespace orvex::mainwin_qt
