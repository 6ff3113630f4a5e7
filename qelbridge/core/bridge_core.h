// The projection bridge: answers projection questions about grids and EPSG codes
// through the Geosoft API and stores a projection with a grid. It keeps one Geosoft
// session for the whole server, opened on demand; the grid methods close it again before
// they return, the EPSG lookup leaves it open for the next call. Calls must not overlap:
// the bus serves them one at a time.
#pragma once

#include <cstdint>
#include <string>

namespace kestrine::gx {
class GxApi;
}
namespace kestrine::prompt {
class Prompt;
}

namespace qelbridge {

class QelbridgeCore {
 public:
  // Session problems are shown through the prompt; both outlive the core.
  QelbridgeCore(kestrine::gx::GxApi& api, kestrine::prompt::Prompt& prompt);
  ~QelbridgeCore();
  QelbridgeCore(const QelbridgeCore&) = delete;
  QelbridgeCore& operator=(const QelbridgeCore&) = delete;

  // The PCS name stored with a grid, or "".
  std::string getPCSName(const std::string& gName);
  // The PCS name of an EPSG code, or "".
  std::string getPCSNameFromEPSG(int32_t EPSGcode);
  // The projection report of a grid, or "".
  std::string getProjectionDefinitions(const std::string& gName);
  // Stores the projection text with a grid: 0 written, -1 not written.
  int32_t setPCSName(const std::string& chGridName, const std::string& outPCSName);

  // Ends the Geosoft session, when there is one (the last caller has gone).
  void close_session();
  bool has_session() const { return session_ != 0; }

 private:
  // Opens the session when there is none; false (the reason shown) when it cannot.
  bool open_session();
  // Opens the grid, fills a projection object from it and returns its PCS name ("" for
  // none). Image and projection stay for the caller to read more and release.
  std::string open_grid_projection(const std::string& grid);
  // A name of the projection object (0 PCS, 1 projection, 2 method, 3 datum,
  // 4 ellipsoid), cleaned.
  std::string projection_name(int32_t kind);
  std::string pcs_name();
  std::string esri_text();
  // Destroys the image and projection objects the current method made.
  void release_objects();
  void show(const std::string& text);

  kestrine::gx::GxApi& api_;
  kestrine::prompt::Prompt& prompt_;
  int32_t session_ = 0;
  int32_t image_ = 0;
  int32_t projection_ = 0;
};

// True when the grid and its companion file (the grid path + ".gi") both exist.
bool grid_has_companion(const std::string& grid);
// The path a projection is written to: the grid path, with ".grd" appended unless it
// already ends so (in any case).
std::string grid_path_for_writing(const std::string& grid);

}  // namespace qelbridge
