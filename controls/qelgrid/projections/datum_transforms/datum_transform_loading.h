// Loading the user's datum transforms: from the settings store, else from the datum
// transform file, else the built-in transforms.
#pragma once

namespace qelgrid::projections {

// Rebuilds the datum transform list from section "DatumTransform". Values without a
// name, named "None", with empty data or without seven ";"-ended numbers followed by a
// description are removed; a value whose numbers do not read as numbers is kept in the
// store, left out of the list and reported. With nothing loaded, the datum transform
// file is read (and its transforms stored), and with nothing there either the built-in
// transforms are made.
void load_datum_transforms();

}  // namespace qelgrid::projections
