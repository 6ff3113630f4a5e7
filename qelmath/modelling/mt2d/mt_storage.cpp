#include "modelling/mt2d/mt_storage.h"

#include <memory>

namespace qel::mt2d {

namespace {
// On the heap: the code table alone is about a quarter of a megabyte.
std::unique_ptr<MtStorage>& held() {
  static std::unique_ptr<MtStorage> storage = std::make_unique<MtStorage>();
  return storage;
}
}  // namespace

MtStorage& mt_storage() { return *held(); }

void reset_mt_storage() { held() = std::make_unique<MtStorage>(); }

}  // namespace qel::mt2d
