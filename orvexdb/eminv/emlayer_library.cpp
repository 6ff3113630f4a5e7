#include "eminv/emlayer_library.h"

#include "util/runtime/support_libraries.h"

#include <dlfcn.h>

#include <utility>

namespace orvex::eminv {

namespace em = kestrine::emlayer;

EmLayerLibrary::EmLayerLibrary() = default;

EmLayerLibrary::EmLayerLibrary(std::vector<std::string> folders)
    : folders_(std::move(folders)), use_program_folders_(false) {}

EmLayerLibrary::~EmLayerLibrary() { util::free_library(module_); }

std::vector<std::string> EmLayerLibrary::candidates() const {
  if (use_program_folders_) return util::library_search_list(emlayer_library_name);
  std::vector<std::string> list;
  for (const auto& folder : folders_) {
    if (folder.empty()) continue;
    list.push_back(folder.back() == '/' ? folder + emlayer_library_name
                                        : folder + "/" + emlayer_library_name);
  }
  return list;
}

void EmLayerLibrary::bind() {
  for (const auto& candidate : candidates()) {
    // load_library takes absolute paths only, so the current folder is never searched.
    void* module = util::load_library(candidate);
    if (!module) continue;
    void* address = ::dlsym(module, em::kEmLayerEntryName);
    if (!address) {
      util::free_library(module);
      throw em::EmLayerError("The EM inversion library " + candidate + " has no entry " +
                             em::kEmLayerEntryName);
    }
    module_ = module;
    entry_ = reinterpret_cast<em::EmLayerEntry*>(address);
    path_ = candidate;
    return;
  }
  throw em::EmLayerError(em::kEmLayerNotInstalled);
}

void EmLayerLibrary::invoke(em::EmLayerArgs& args) {
  // The library writes into every table it is given; a short one would be overrun.
  if (const std::string problem = em::emlayer_shape_problem(args); !problem.empty())
    throw em::EmLayerError("The EM inversion library was not called: " + problem);
  if (!entry_) bind();
  em::call_entry(entry_, args);
}

}  // namespace orvex::eminv
