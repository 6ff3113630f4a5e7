#include "import/driver/import_readers.h"

#include <stdexcept>

namespace orvex::import {

namespace {
ImportReaders g_import_readers;
}  // namespace

ImportReaders& import_readers() { return g_import_readers; }

void call_reader(const ReaderFunction& reader, const char* name, ReaderCall& call) {
  if (!reader) throw std::runtime_error(std::string("The reader ") + name + " is not available");
  reader(call);
}

}  // namespace orvex::import
