#include "import/driver/import_readers.h"

namespace orvex::import {

namespace {
ImportReaders g_import_readers;
}  // namespace

ImportReaders& import_readers() { return g_import_readers; }

}  // namespace orvex::import
