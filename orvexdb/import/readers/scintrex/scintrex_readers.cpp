#include "import/readers/scintrex/scintrex_readers.h"

#include "import/readers/geoterrex/geoterrex_readers.h"

namespace orvex::import {

void install_scintrex_readers() {
  ImportReaders& readers = import_readers();
  readers.read_scintrex_file = read_scintrex_file;
  readers.read_geoterrex_file = read_geoterrex_file;
}

}  // namespace orvex::import
