// The IP data import window without its widgets: what loading it fills, the option
// handlers, the file choice, the buttons and "Done". The form mirrors its widgets into
// import_window_state().controls and calls these members; the window state lives as
// long as this object, the import options outlive it.
#pragma once

#include "import/readers/columns/mapping/user_column_definitions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orvex::import {

// The electrode labels of the two diagrams ("C < P", "C > P") a marker sits under.
enum class DiagramElectrode { C1, C2, P1, P2 };

// A marker sits under one electrode, or midway between two (first != second).
struct MarkerPlace {
  DiagramElectrode first;
  DiagramElectrode second;
};

// Places of the Tx and Rx markers in diagram 0 ("C < P") and diagram 1 ("C > P").
struct MarkerPlaces {
  std::array<MarkerPlace, 2> tx;
  std::array<MarkerPlace, 2> rx;
};

// Where the markers sit for a position of the coordinate-convention list.
MarkerPlaces marker_places(int32_t coord_position);

// The column names of the last names read: how many named columns it found, and seeding
// the user's name list from them when that list is empty. Tests pass stand-ins.
struct ColumnNameCalls {
  std::function<int32_t()> named_column_count = import::named_column_count;
  std::function<void()> seed_name_lookup = seed_user_definitions;
};

class ImportWindow {
 public:
  explicit ImportWindow(ColumnNameCalls names = {});
  ~ImportWindow();
  ImportWindow(const ImportWindow&) = delete;
  ImportWindow& operator=(const ImportWindow&) = delete;

  const std::string& caption() const { return caption_; }

  // Fills the lists, resets the transforms, builds the location index of the stored
  // readings and shows the first chosen file.
  void load();

  // Option handlers (the click of each control).
  void elrec_scaling_clicked();
  void ignore_fixed_tx_clicked();
  void ignore_fixed_rx_clicked();
  void line_direction_clicked();
  void arraytype_clicked();
  MarkerPlaces coord_clicked() const;

  // The file dialog; a cancelled or empty answer keeps the chosen files.
  void choose_files();
  void view_file();

  // The four command buttons (0 to 3) and the names-only read.
  void import_command(int32_t index);
  void define_data_transform();
  void define_local_transform();
  void specify_elrec_coordinates();
  void specify_geosoft_names();

  // Closes the window: the main window's caption and whether anything was stored.
  void done();
  bool closed() const { return closed_; }

 private:
  ColumnNameCalls names_;
  std::string caption_;
  bool closed_ = false;
};

}  // namespace orvex::import
