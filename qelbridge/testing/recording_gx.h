// A Geosoft API double for the bridge's tests and its test server. It records every
// call, answers from a script, and keeps the projection of a grid in the grid's
// companion file (grid path + ".gi") as lines "pcs=", "projection=", "method=",
// "datum=", "ellipsoid=", "esri=", so that a projection written can be read back.
// Two calls that overlap make the second fail, which shows a caller that does not
// serve calls one at a time.
#pragma once

#include "gx/gx_api.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qelbridge::testing {

// The names of a projection by kind (0 PCS, 1 projection, 2 method, 3 datum,
// 4 ellipsoid) and its ESRI text, as the API hands them out (NULs and blanks kept).
struct ProjectionText {
  std::array<std::string, 5> names;
  std::string esri;
};

ProjectionText read_companion(const std::string& grid);
void write_companion(const std::string& grid, const ProjectionText& projection);

class RecordingGx : public kestrine::gx::NotInstalledGx {
 public:
  struct PendingError {
    int32_t number = 0;
    std::string module;
    std::string description;
  };

  // Script.
  int32_t session_handle = 7;           // what Std_Create_GEO gives (0: no session)
  std::set<std::string> failing;        // routines that throw GxError
  std::optional<PendingError> pending;  // handed out once by Std_sGetError_GEO
  // GXF texts (trimmed) and their projections; an unlisted EPSG number is unknown to the
  // API, any other unlisted text names its own PCS.
  std::map<std::string, ProjectionText> catalogue;
  std::array<double, 5> geometry = {25.0, 25.0, 500000.0, 6000000.0, 30.0};
  bool refuse_images = false;                       // Std_CreateFile_IMG gives 0 for every grid
  std::chrono::milliseconds call_delay{0};          // spent inside Std_SetGXF_IPJ
  std::function<void(const std::string&)> on_call;  // sees each record as it is made

  // Records: one line per call, the routine's name then its telling arguments.
  std::vector<std::string> calls() const;
  int count(std::string_view routine) const;
  std::vector<std::array<double, 5>> written_geometry() const;
  // Images and projections made and not yet destroyed.
  std::size_t open_objects() const;
  bool overlapped() const { return overlapped_; }

  void Std_OleAlreadyInitialized_GEO() override;
  int32_t Std_Create_GEO(std::string_view, std::string_view, int32_t, int32_t, int32_t) override;
  void Std_Destroy_GEO(int32_t session) override;
  int16_t Std_sGetError_GEO(int32_t session, std::string& module, int32_t module_length,
                            std::string& description, int32_t description_length,
                            int32_t& number) override;
  int32_t Std_CreateFile_IMG(int32_t session, int32_t type, std::string_view path,
                             int32_t mode) override;
  void Std_Destroy_IMG(int32_t session, int32_t image) override;
  void Std_GetInfo_IMG(int32_t session, int32_t image, double& x_separation, double& y_separation,
                       double& x_origin, double& y_origin, double& rotation) override;
  void Std_SetInfo_IMG(int32_t session, int32_t image, double x_separation, double y_separation,
                       double x_origin, double y_origin, double rotation) override;
  int32_t Std_Create_IPJ(int32_t session) override;
  void Std_Destroy_IPJ(int32_t session, int32_t projection) override;
  void Std_GetIPJ_IMG(int32_t session, int32_t image, int32_t projection) override;
  void Std_SetIPJ_IMG(int32_t session, int32_t image, int32_t projection) override;
  void Std_SetGXF_IPJ(int32_t session, int32_t projection, std::string_view text1,
                      std::string_view text2, std::string_view text3, std::string_view text4,
                      std::string_view text5) override;
  void Std_IGetName_IPJ(int32_t session, int32_t projection, int32_t what, std::string& buffer,
                        int32_t length) override;
  void Std_IGetESRI_IPJ(int32_t session, int32_t projection, std::string& buffer,
                        int32_t length) override;

 private:
  struct Image {
    std::string path;
    int32_t mode = 0;
  };
  class Call;

  void record(std::string line);
  void check_session(int32_t session) const;
  Image& image(int32_t handle);
  ProjectionText& projection(int32_t handle);

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<std::array<double, 5>> written_geometry_;
  std::map<int32_t, Image> images_;
  std::map<int32_t, ProjectionText> projections_;
  int32_t open_session_ = 0;
  int32_t next_handle_ = 100;
  std::atomic<int> in_call_{0};
  std::atomic<bool> overlapped_{false};
};

}  // namespace qelbridge::testing
