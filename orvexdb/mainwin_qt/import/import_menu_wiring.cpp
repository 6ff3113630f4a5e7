#include "mainwin_qt/import/import_menu_wiring.h"

#include "display/node/node_display_state.h"
#include "export_qt/output_window_form.h"
#include "mainwin/database/deletion_commands.h"
#include "mainwin/database/transform_commands.h"
#include "mainwin/import_menu/data_menu_commands.h"
#include "mainwin/import_menu/import_menu_services.h"
#include "mainwin/import_menu/inversion_data_menu.h"
#include "mainwin_qt/import/import_form.h"
#include "mainwin_qt/import/select_grid_form.h"
#include "mainwin/topography/select_grid_dialog.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <cstring>

namespace orvex::mainwin_qt {

void add_import_menu_items(const ImportMenuPlaces& places, QWidget* main_window) {
  mainwin::ImportMenuWindow& window = mainwin::import_menu_window();
  window.show_import_window = [main_window] { show_import_window(main_window); };
  window.show_output_window = [main_window] {
    export_qt::show_output_window(main_window, display::node_display_state().tree);
  };
  window.show_select_grid = [main_window] {
    SelectGridForm form(main_window);
    form.exec();
  };
  install_import_window_services(main_window);

  auto* ip_data = new QAction(QStringLiteral("IP Data"), places.field_data);
  ip_data->setObjectName(QStringLiteral("menu_import_data"));
  places.field_data->insertAction(places.before_em_data, ip_data);
  QObject::connect(ip_data, &QAction::triggered, [] { mainwin::menu_import_data(); });

  QAction* locations = places.import_menu->addAction(QStringLiteral("Location data"));
  locations->setObjectName(QStringLiteral("menu_import_locations"));
  QObject::connect(locations, &QAction::triggered, [] { mainwin::menu_import_locations(); });

  QAction* topography = places.import_menu->addAction(QStringLiteral("Topography Grid"));
  topography->setObjectName(QStringLiteral("menu_import_topo_grid"));
  QObject::connect(topography, &QAction::triggered, [] { mainwin::menu_import_topo_grid(); });

  QMenu* inversion = places.import_menu->addMenu(QStringLiteral("Inversion Data"));
  inversion->setObjectName(QStringLiteral("menu_import_inversion_data"));
  for (size_t i = 0; i < mainwin::kInversionDataItems.size(); ++i) {
    const char* caption = mainwin::kInversionDataItems[i];
    QAction* item = std::strcmp(caption, "-") == 0
                        ? inversion->addSeparator()
                        : inversion->addAction(QString::fromLatin1(caption));
    item->setObjectName(QStringLiteral("menu_import_inversion"));
    item->setProperty("Index", static_cast<int>(i));
    QObject::connect(item, &QAction::triggered,
                     [i] { mainwin::menu_import_inversion(static_cast<int32_t>(i)); });
  }

  QAction* output = places.output_menu->addAction(QStringLiteral("IP/EM Data"));
  output->setObjectName(QStringLiteral("menu_output_ip"));
  QObject::connect(output, &QAction::triggered, [] { mainwin::menu_output_ip(); });

  places.database_menu->addSeparator();
  for (size_t i = 0; i < mainwin::kTransformItems.size(); ++i) {
    QAction* item =
        places.database_menu->addAction(QString::fromLatin1(mainwin::kTransformItems[i]));
    item->setObjectName(QStringLiteral("menu_define_transform"));
    item->setProperty("Index", static_cast<int>(i));
    QObject::connect(item, &QAction::triggered,
                     [i] { mainwin::menu_define_transform(static_cast<int16_t>(i)); });
  }
  places.database_menu->addSeparator();
  for (size_t i = 0; i < mainwin::kDeletionItems.size(); ++i) {
    QAction* item =
        places.database_menu->addAction(QString::fromLatin1(mainwin::kDeletionItems[i]));
    item->setObjectName(QStringLiteral("menu_database_delete"));
    item->setProperty("Index", static_cast<int>(i));
    QObject::connect(item, &QAction::triggered,
                     [i] { mainwin::menu_database_delete(static_cast<int32_t>(i)); });
    if (i == 2)
      QObject::connect(places.database_menu, &QMenu::aboutToShow,
                       [item] { item->setVisible(mainwin::topo_grid_deletion_offered()); });
  }
}

}  // namespace orvex::mainwin_qt
