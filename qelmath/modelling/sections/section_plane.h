// An inclined section plane with its own axes (x along the plane, z up it, y across it):
// conversion of points between plane and model coordinates, and the relation of the
// plane to the ground surface.
#pragma once

#include <cstdint>

namespace qel::sections {

// origin: model (x, y, elevation) of the plane's origin. rot: angles a (about the
// vertical) and b (about the plane's x axis) in degrees, then sin a, sin b, cos a, cos b.
// box: local extent, box[2] and box[5] the lower and upper local z.
struct SectionPlane {
  const double* origin = nullptr;  // 3
  const double* rot = nullptr;     // 6
};

struct Point3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

Point3 plane_to_model(const SectionPlane& plane, Point3 local);
Point3 model_to_plane(const SectionPlane& plane, Point3 model);

// In place, as callers pass it: idir 1 model to plane, any other value plane to model.
void transform_section_point(int32_t idir, double& xs, double& ys, double& zs,
                             const SectionPlane& plane);

// The ground surface at the plan nodes: topo (nx+1, ny+1) over xnode, ynode.
struct SurfaceMesh {
  int32_t nx = 0, ny = 0;
  const double* xnode = nullptr;
  const double* ynode = nullptr;
  const float* topo = nullptr;
};

// Drops the plane point `local` vertically onto the surface (bilinear in its plan cell,
// extrapolated outside the mesh): `model` receives the surface point, `local` its plane
// coordinates.
void project_to_surface(const SurfaceMesh& surface, const SectionPlane& plane, Point3& local,
                        Point3& model);

// Searches up the plane's local vertical line (xl, yl), from box[2] to box[5], for where
// the plane meets the surface; returns the model position of the last projection made
// and leaves its plane coordinates in `local`.
Point3 find_surface_crossing(const SurfaceMesh& surface, const SectionPlane& plane,
                             const double* box, double xl, double yl, Point3& local);

}  // namespace qel::sections
