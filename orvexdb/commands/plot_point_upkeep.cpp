#include "commands/plot_point_upkeep.h"

#include "import/store/plot_point_upkeep.h"

namespace orvex::commands {

int32_t Update_plot_points() { return import::update_plot_points(); }

}  // namespace orvex::commands
