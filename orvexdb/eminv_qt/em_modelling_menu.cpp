#include "eminv_qt/em_modelling_menu.h"

#include "eminv/em_output_command.h"
#include "eminv/result_display/em_result_display.h"
#include "eminv/run_commands/em_run_commands.h"
#include "eminv/run_commands/station_decimation.h"
#include "eminv_qt/em_output_window_form.h"
#include "eminv_qt/layer_model_form.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace orvex::eminv_qt {

namespace {

// The run items arm the run panel; the forward items run at once; "Decimate data" thins
// the displayed line. Each refuses while a run is active.
void add_run_items(QMenu* menu, QWidget* owner) {
  static const char* const kRunItems[] = {
      "Run EMLayer inversion", "Run EMLayer inversion list", "Delete EMLayer inversion list",
      "Run progressive EMLayer inversion", "Run progressive EMLayer inversion list"};
  static const char* const kForwardItems[] = {
      "Use initial model to calculate modelled data", "Use final model to calculate modelled data",
      "Use initial model to calculate observed data", "Use final model to calculate observed data",
      "Use final model to calculate observed data and invert"};
  menu->addSeparator();
  for (int i = 0; i < 5; ++i) {
    QAction* item = menu->addAction(QString::fromLatin1(kRunItems[i]));
    item->setObjectName(QStringLiteral("menu_run_emlayer_inversion_%1").arg(i));
    QObject::connect(item, &QAction::triggered, owner,
                     [i] { eminv::menu_run_emlayer_inversion(i); });
  }
  QMenu* forward = menu->addMenu(QStringLiteral("Forward modelling"));
  forward->setObjectName(QStringLiteral("menu_emlayer_forward_model"));
  for (int i = 0; i < 5; ++i) {
    QAction* item = forward->addAction(QString::fromLatin1(kForwardItems[i]));
    item->setObjectName(QStringLiteral("menu_emlayer_run_forward_model_%1").arg(i));
    QObject::connect(item, &QAction::triggered, owner,
                     [i] { eminv::menu_emlayer_run_forward_model(i); });
  }
  QAction* decimate = menu->addAction(QStringLiteral("Decimate data"));
  decimate->setObjectName(QStringLiteral("menu_emlayer_decimate"));
  QObject::connect(decimate, &QAction::triggered, owner, [] { eminv::menu_emlayer_decimate(); });
}

}  // namespace

QMenu* add_em_modelling_menu(QMenuBar* bar, QWidget* owner) {
  QMenu* menu = bar->addMenu(QStringLiteral("EM modelling"));
  menu->setObjectName(QStringLiteral("menu_EM_modelling"));
  QAction* define = menu->addAction(QStringLiteral("Define Initial Model"));
  define->setObjectName(QStringLiteral("menu_emlayer_define_model"));
  QPointer<QWidget> parent(owner);
  QObject::connect(define, &QAction::triggered, owner, [parent] {
    LayerModelForm form(parent);
    form.exec();
  });
  QAction* output = menu->addAction(QStringLiteral("Output EMLayer inversion"));
  output->setObjectName(QStringLiteral("menu_output_emlayer_inversion"));
  QObject::connect(output, &QAction::triggered, owner, [parent] {
    if (!eminv::emlayer_output_may_open()) return;
    EmOutputWindowForm window(parent);
    if (window.load()) window.exec();
  });
  // Ticks "Inv conf": the inversion display then shows the configuration window.
  QAction* config = menu->addAction(QStringLiteral("EM Inversion configuration"));
  config->setObjectName(QStringLiteral("menu_emlayer_inversion_config"));
  QObject::connect(config, &QAction::triggered, owner, [parent] {
    auto* box = parent ? parent->findChild<QCheckBox*>(QStringLiteral("Check_EM_inversion_config"))
                       : nullptr;
    if (box)
      box->setChecked(true);
    else
      eminv::Check_EM_inversion_config_Click(true);
  });
  add_run_items(menu, owner);
  return menu;
}

}  // namespace orvex::eminv_qt
