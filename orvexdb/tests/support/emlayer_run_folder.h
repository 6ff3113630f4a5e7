// A small EMLayer run folder as the outside inversion program leaves it: the control
// file (line L100), the start model, one transmitter, two receivers in pairs (1,1) and
// (1,2), and three stations with their observation files. Observed values read
// station + "." + receiver + channel ("20.12").
#pragma once

#include "recording_run_log.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvex::eminv::testing {

class EmlayerRunFolder {
 public:
  explicit EmlayerRunFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  static std::vector<std::string> one_transmitter_control() {
    return {"L100", "Number of iterations",
            "10",   "Smoothness constraint",
            "0.5",  "Number of Tx",
            "1",    "Number of Rx",
            "2",    "Number of Tx/Rx Pairs",
            "2",    "Tx Rx",
            "1 1",  "1 2"};
  }
  void write() const {
    std::filesystem::create_directories(folder_);
    file("emlayer.ctl", one_transmitter_control());
    file("emlayer.mod", {"model", "2", "rho p4 thick", "-100 1 -20", "300 2"});
    file("emlayer.Tx1", {"tx", "2", "t a", "0 0", "1 1", "f", "30", "type", "2", "orientation", "3",
                         "size", "200 100", "turns", "2", "Offsets", "1 2 3", "pitch roll", "4 5"});
    receiver(1, 1, 3, {"0.5", "1.5"});
    receiver(2, 2, 1, {"0.5", "1.5", "2.5"});
    file("stations.lst", {"Station East North HeliZ DTM", "10 5000 7000 30 400", "",
                          "20 5010 7000 31 401", "30 5020 7000 32 402"});
    for (const char* s : {"10", "20", "30"}) {
      observations(s, 1, 2);
      observations(s, 2, 3);
    }
  }
  // A file of the run folder (a name below it may hold a station folder).
  void file(const std::string& name, const std::vector<std::string>& lines) const {
    const std::filesystem::path p = folder_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << run_file_text(lines);
  }
  // Channel times as the file writes them, whatever the test's locale.
  void receiver(int n, int type, int orientation, const std::vector<std::string>& times) const {
    std::vector<std::string> lines = {"domain",      "1",
                                      "type",        std::to_string(type),
                                      "orientation", std::to_string(orientation),
                                      "area",        "1",
                                      "offsets",     "7 8 9",
                                      "floor",       "0.1",
                                      "channels",    std::to_string(times.size()),
                                      "t w u"};
    for (const std::string& t : times) lines.push_back(t + " 0.25 1");
    file("emlayer.Rx" + std::to_string(n), lines);
  }
  void observations(const std::string& station, int rx, int channels) const {
    std::vector<std::string> lines = {"a", "b", "c"};
    for (int c = 1; c <= channels; ++c)
      lines.push_back(std::to_string(c) + " 1 0.5 " + station + "." + std::to_string(rx) +
                      std::to_string(c));
    file("Station_" + station + "/emlayer_" + std::to_string(rx) + ".obs", lines);
  }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace orvex::eminv::testing
