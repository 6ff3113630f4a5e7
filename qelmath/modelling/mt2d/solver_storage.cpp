#include "modelling/mt2d/solver_storage.h"

#include <memory>

namespace qel::mt2d {

namespace {
std::unique_ptr<SolverStorage>& held() {
  static std::unique_ptr<SolverStorage> storage = std::make_unique<SolverStorage>();
  return storage;
}
}  // namespace

SolverStorage& solver_storage() { return *held(); }

void reset_solver_storage() { held() = std::make_unique<SolverStorage>(); }

}  // namespace qel::mt2d
