#include "import/readers/zonge/zonge_readers.h"

namespace orvex::import {

void install_zonge_readers() {
  ImportReaders& readers = import_readers();
  readers.read_zonge_file = read_zonge_file;
  readers.read_zonge_avg_file = read_zonge_avg_file;
}

}  // namespace orvex::import
