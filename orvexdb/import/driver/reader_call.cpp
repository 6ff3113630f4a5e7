#include "import/driver/reader_call.h"

#include <stdexcept>

namespace orvex::import {

void call_reader(const ReaderFunction& reader, std::string_view name, ReaderCall& call) {
  if (!reader) throw std::runtime_error("The reader " + std::string(name) + " is not available");
  reader(call);
}

}  // namespace orvex::import
