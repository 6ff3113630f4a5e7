#pragma once
// Program-wide state of the database layer, kept in one object.
#include <string>

namespace kestrine::dao {

struct LayerState {
  // The statement or recordset source being run, exactly as the caller wrote it;
  // error reports and the debug log show it.
  std::string current_sql;
};

LayerState& layer_state();
// Tests start from a fresh state.
void reset_layer_state();

}  // namespace kestrine::dao
