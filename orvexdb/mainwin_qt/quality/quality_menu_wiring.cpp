#include "mainwin_qt/quality/quality_menu_wiring.h"

#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/quality/sql_threshold_form.h"
#include "mainwin_qt/dialogs/time_channel_form.h"

#include "commands/quality_commands_state.h"
#include "db/survey_database.h"
#include "display/node/node_display_state.h"
#include "mainwin/node_commands/flag_commands.h"
#include "mainwin/database/window_set_menu.h"
#include "qeltree/vb_tree_view.h"
#include "thresholds/threshold_menu.h"
#include "thresholds/threshold_rule_table.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace orvex::mainwin_qt {

namespace {
using C = mainwin::Ctl;
}  // namespace

QualityMenuWiring::QualityMenuWiring(DatabaseForm& form, QMenu* database_menu, QMenu* node_menu,
                                     QAction* undo)
    : QObject(&form), form_(form) {
  const auto item = [this](QMenu* menu, const QString& caption, const char* name, int index,
                           auto handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("Index", index);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  commands::QualityCommandServices& services = commands::quality_commands_state().services;

  if (node_menu) {
    threshold_menu_ = node_menu->addMenu(QStringLiteral("Threshold using ..."));
    threshold_menu_->setObjectName(QStringLiteral("menu_threshold"));
    if (undo) {
      if (database_menu) database_menu->removeAction(undo);
      threshold_menu_->addAction(undo);
      undo->setProperty("Index", 0);
      connect(undo, &QAction::triggered, this, [] { thresholds::menu_threshold_value(0); });
      // Opening a database disables the item directly; the state follows it.
      connect(undo, &QAction::changed, this, [undo] {
        commands::quality_commands_state().threshold_undo_enabled = undo->isEnabled();
      });
      QPointer<QAction> guarded(undo);
      services.enable_threshold_undo = [guarded](bool enabled) {
        if (guarded) guarded->setEnabled(enabled);
      };
    }
    for (int i = 1; i <= thresholds::kThresholdRuleCount; ++i)
      rule_items_.append(
          item(threshold_menu_, QString::fromLatin1(thresholds::threshold_rule(i).caption),
               "menu_threshold_value", i, [i] { thresholds::menu_threshold_value(i); }));
    connect(threshold_menu_, &QMenu::aboutToShow, this,
            &QualityMenuWiring::update_threshold_captions);

    QMenu* flags = node_menu->addMenu(QStringLiteral("Set Flags"));
    QMenu* on = flags->addMenu(QStringLiteral("On"));
    QMenu* off = flags->addMenu(QStringLiteral("Off"));
    for (int i = 0; i < static_cast<int>(mainwin::kFlagMenuCaptions.size()); ++i) {
      const QString caption =
          QString::fromLatin1(mainwin::kFlagMenuCaptions[static_cast<size_t>(i)]);
      item(on, caption, "menu_turn_flags_on", i, [i] { mainwin::menu_turn_flags_on(i); });
      item(off, caption, "menu_turn_flags_off", i, [i] { mainwin::menu_turn_flags_off(i); });
    }
    item(node_menu, QStringLiteral("Apply SQL query"), "menu_SQL", 0, [] { mainwin::menu_SQL(); });
  }

  if (database_menu) {
    QMenu* windows = database_menu->addMenu(QStringLiteral("Define Time Windows"));
    const char* const captions[] = {"Edit Windows", "Define Windows", "Initialise Windows",
                                    "Read Windows from File"};
    for (int i = 0; i < 4; ++i)
      item(windows, QString::fromLatin1(captions[i]), "menu_time_windows", i,
           [i] { mainwin::menu_time_windows(i); });
  }

  QPointer<QWidget> owner(&form);
  services.show_time_channels = [owner] {
    TimeChannelForm editor(db::survey_database().database, owner);
    editor.exec();
  };
  install_sql_threshold_dialog(&form);
  if (auto* tree = qobject_cast<qel::VBTreeView*>(form.control(C::TreeView_structure))) {
    view_ = std::make_unique<commands::HostedSurveyTree<qel::VBTreeView>>(*tree);
    commands::quality_commands_state().tree = view_.get();
  }
}

QualityMenuWiring::~QualityMenuWiring() {
  commands::QualityCommandsState& s = commands::quality_commands_state();
  if (s.tree == view_.get()) s.tree = nullptr;
  s.services = {};
}

void QualityMenuWiring::update_threshold_captions() {
  // Items 1, 2 and 8 follow the data type shown (Vp or Mag, Mx or Phz).
  const auto& captions = display::display_controls().menu_threshold_value;
  for (int i = 1; i <= rule_items_.size(); ++i) {
    const auto index = static_cast<size_t>(i);
    if (index < captions.size() && !captions[index].empty())
      rule_items_[i - 1]->setText(QString::fromStdString(captions[index]));
  }
}

}  // namespace orvex::mainwin_qt
