#include "eminv_qt/em_modelling_menu.h"

#include "eminv/em_output_command.h"
#include "eminv_qt/em_output_window_form.h"
#include "eminv_qt/layer_model_form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace orvex::eminv_qt {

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
  return menu;
}

}  // namespace orvex::eminv_qt
