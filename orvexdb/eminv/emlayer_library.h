// The EM inversion library bound from its file. It is looked for only by absolute path
// (the program folder, the program's own library folder, then the fixed install
// folders), never in the current folder, and bound at the first call that finds it.
#pragma once

#include "emlayer/emlayer_api.h"

#include <string>
#include <vector>

namespace orvex::eminv {

// The file the library is loaded from.
inline constexpr const char* emlayer_library_name = "libEMlayer.so";

class EmLayerLibrary : public kestrine::emlayer::EmLayerApi {
 public:
  // Looks in the program's usual library folders.
  EmLayerLibrary();
  // Looks only in these folders (absolute paths; others are never tried), in order.
  explicit EmLayerLibrary(std::vector<std::string> folders);
  ~EmLayerLibrary() override;
  EmLayerLibrary(const EmLayerLibrary&) = delete;
  EmLayerLibrary& operator=(const EmLayerLibrary&) = delete;

  // Refuses arguments without their shapes, binds the library when it is not bound yet
  // and calls it. Throws EmLayerError "The EM inversion library (EMlayer) is not
  // installed" when no candidate file loads, and one naming the entry when the library
  // has no "EMLAYERDLL".
  void invoke(kestrine::emlayer::EmLayerArgs& args) override;

  // The file the library was bound from, empty while none.
  const std::string& bound_path() const { return path_; }

 private:
  std::vector<std::string> candidates() const;
  void bind();

  std::vector<std::string> folders_;
  bool use_program_folders_ = true;
  void* module_ = nullptr;
  kestrine::emlayer::EmLayerEntry* entry_ = nullptr;
  std::string path_;
};

}  // namespace orvex::eminv
