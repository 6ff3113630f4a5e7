#include "core/bridge_core.h"

#include "base/text.h"
#include "core/projection_report.h"
#include "gx/gx_api.h"
#include "gx/gx_session.h"
#include "prompt/prompt.h"
#include "text/null_text.h"
#include "text/text_basics.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

namespace qelbridge {
namespace {

namespace gx = kestrine::gx;

// What the API is told about the caller when a session is made.
constexpr const char* kApplication = "Qelbridge";
constexpr const char* kVersion = "V1.0";
// Grids are opened as data type 4; mode 0 reads, mode 2 writes.
constexpr int32_t kGridDataType = 4;
constexpr int32_t kReadMode = 0;
constexpr int32_t kWriteMode = 2;
// The buffers the API fills with names and ESRI texts.
constexpr int32_t kNameLength = 1024;

enum NameKind : int32_t { kPcs = 0, kProjection = 1, kMethod = 2, kDatum = 3, kEllipsoid = 4 };

bool file_exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

// A name the API marks as unknown counts as none.
std::string known_name(std::string name) {
  if (kestrine::base::ascii_upper(name).find("UNKNOWN") != std::string::npos) return {};
  return name;
}

}  // namespace

bool grid_has_companion(const std::string& grid) {
  return file_exists(grid) && file_exists(grid + ".gi");
}

std::string grid_path_for_writing(const std::string& grid) {
  constexpr std::string_view kGrd = ".grd";
  if (grid.size() >= kGrd.size() &&
      kestrine::base::equal_ignoring_ascii_case(
          std::string_view(grid).substr(grid.size() - kGrd.size()), kGrd))
    return grid;
  return grid + std::string(kGrd);
}

QelbridgeCore::QelbridgeCore(gx::GxApi& api, kestrine::prompt::Prompt& prompt)
    : api_(api), prompt_(prompt) {}

QelbridgeCore::~QelbridgeCore() {
  release_objects();
  close_session();
}

void QelbridgeCore::show(const std::string& text) {
  try {
    prompt_.message_box(text, {}, kestrine::prompt::Buttons::Ok, kestrine::prompt::Icon::None);
  } catch (const std::exception&) {
    // The answer is the result; a prompt that fails must not change it.
  }
}

bool QelbridgeCore::open_session() {
  if (session_ != 0) return true;
  try {
    api_.Std_OleAlreadyInitialized_GEO();
    session_ = api_.Std_Create_GEO(kApplication, kVersion, 0, 0, 0);
    if (session_ == 0) {
      show(
          "Unable to start OASIS object. Please ensure that the OASIS API directory is in your "
          "path.");
      return false;
    }
    if (const std::optional<std::string> error = gx::pending_gx_error(api_, session_)) {
      show(*error);
      close_session();  // a later call starts afresh
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    if (session_ != 0) {
      try {
        if (const std::optional<std::string> error = gx::pending_gx_error(api_, session_))
          show(*error);
      } catch (const std::exception&) {
        // Reporting an error must not raise another.
      }
    }
    show(std::string("An error occured while setting up the Oasis session: ") + e.what());
    close_session();
    return false;
  }
}

void QelbridgeCore::close_session() {
  if (session_ == 0) return;
  try {
    api_.Std_Destroy_GEO(session_);
  } catch (const std::exception&) {
    // The handle is dropped whatever the API says.
  }
  session_ = 0;
}

void QelbridgeCore::release_objects() {
  if (projection_ != 0) {
    try {
      api_.Std_Destroy_IPJ(session_, projection_);
    } catch (const std::exception&) {
      // The session's end releases it.
    }
    projection_ = 0;
  }
  if (image_ != 0) {
    try {
      api_.Std_Destroy_IMG(session_, image_);
    } catch (const std::exception&) {
      // The session's end releases it.
    }
    image_ = 0;
  }
}

std::string QelbridgeCore::projection_name(int32_t kind) {
  std::string buffer(kNameLength, '\0');
  api_.Std_IGetName_IPJ(session_, projection_, kind, buffer, kNameLength);
  return kestrine::text::trim_api_string(buffer);
}

std::string QelbridgeCore::pcs_name() { return known_name(projection_name(kPcs)); }

std::string QelbridgeCore::esri_text() {
  std::string buffer(kNameLength, '\0');
  api_.Std_IGetESRI_IPJ(session_, projection_, buffer, kNameLength);
  return kestrine::text::trim_api_string(buffer);
}

std::string QelbridgeCore::open_grid_projection(const std::string& grid) {
  image_ = api_.Std_CreateFile_IMG(session_, kGridDataType, grid, kReadMode);
  if (image_ == 0) return {};
  projection_ = api_.Std_Create_IPJ(session_);
  api_.Std_GetIPJ_IMG(session_, image_, projection_);
  return pcs_name();
}

std::string QelbridgeCore::getPCSName(const std::string& gName) {
  if (!grid_has_companion(gName)) return {};
  if (!open_session()) return {};
  std::string name;
  try {
    name = open_grid_projection(gName);
  } catch (const std::exception&) {
    name.clear();  // an API failure gives no name
  }
  release_objects();
  close_session();
  return name;
}

std::string QelbridgeCore::getPCSNameFromEPSG(int32_t EPSGcode) {
  if (EPSGcode < 1) return {};
  if (!open_session()) return {};
  std::string name;
  try {
    projection_ = api_.Std_Create_IPJ(session_);
    api_.Std_SetGXF_IPJ(session_, projection_, std::to_string(EPSGcode), "", "", "", "");
    name = pcs_name();
  } catch (const std::exception&) {
    name.clear();
  }
  release_objects();  // the session stays for the next lookup
  return name;
}

std::string QelbridgeCore::getProjectionDefinitions(const std::string& gName) {
  if (!grid_has_companion(gName)) return {};
  if (!open_session()) return {};
  std::string report;
  try {
    ProjectionNames names;
    names.pcs = open_grid_projection(gName);
    if (!names.pcs.empty()) {
      names.projection = projection_name(kProjection);
      names.method = projection_name(kMethod);
      names.datum = projection_name(kDatum);
      names.ellipsoid = projection_name(kEllipsoid);
      names.esri = esri_text();
      report = projection_report(names);
    }
  } catch (const std::exception&) {
    report.clear();  // no half report
  }
  release_objects();
  close_session();
  return report;
}

int32_t QelbridgeCore::setPCSName(const std::string& chGridName, const std::string& outPCSName) {
  if (!file_exists(chGridName) || kestrine::text::trim(outPCSName).empty()) return -1;
  const std::string grid = grid_path_for_writing(chGridName);
  // The file written must itself exist, not only the path given.
  if (!file_exists(grid)) return -1;
  if (!open_session()) return -1;
  int32_t status = -1;
  try {
    projection_ = api_.Std_Create_IPJ(session_);
    api_.Std_SetGXF_IPJ(session_, projection_, outPCSName, "", "", "", "");
    image_ = api_.Std_CreateFile_IMG(session_, kGridDataType, grid, kWriteMode);
    if (image_ != 0) {
      double values[5] = {0, 0, 0, 0, 0};
      api_.Std_GetInfo_IMG(session_, image_, values[0], values[1], values[2], values[3], values[4]);
      api_.Std_SetInfo_IMG(session_, image_, values[0], values[1], values[2], values[3], 0.0);
      api_.Std_SetIPJ_IMG(session_, image_, projection_);
      status = 0;
    }
  } catch (const std::exception&) {
    status = -1;
  }
  release_objects();
  close_session();
  return status;
}

}  // namespace qelbridge
