// The face and edge records the body set-up writes into the work storage and the face
// summation and demagnetisation read. The layout is the caller's: the CALC entries pass
// the storage in, face records (nbody × nfmax) of 18 reals and edge records
// (nfmax × 5) of 4 reals.
#ifndef QELMATH_MODELLING_BODIES_BODY_RECORDS_H
#define QELMATH_MODELLING_BODIES_BODY_RECORDS_H

#include <cstddef>
#include <cstdint>

namespace qel::bodies {

// Slots of a face record.
enum FaceSlot : int {
  CX = 0,  // centroid east offset from the origin
  CY,      // centroid north offset
  CZ,      // centroid upward offset
  AREA2,   // twice the area; 0 marks a degenerate face
  NORMAL_N,
  NORMAL_E,
  NORMAL_D,
  RHO,     // density
  SIGMA0,  // magnetic surface density n·M
  SIGMA,   // current (corrected) surface density
  SWORK,   // working value of the demagnetisation
  W0,      // plane offset n·A
  P,       // unit normal north (area-vector form)
  Q,       // east
  CS,      // p/h, or 0 for a horizontal face
  SN,      // q/h, or 1 for a horizontal face
  R,       // unit normal down
  H,       // horizontal length of the normal
  kFaceRecordSize
};

// Slots of an edge record (one per vertex slot 0..4 of a face; 0..3 used).
enum EdgeSlot : int {
  EU = 0,  // u of the vertex
  EV,      // v of the vertex
  EC,      // edge direction along v (≥ 0)
  ES,      // edge direction along u
  kEdgeRecordSize
};

inline constexpr int kEdgeSlotsPerFace = 5;

struct BodyRecords {
  int32_t nbody = 0;
  int32_t nfmax = 0;
  double* work1 = nullptr;  // face records
  double* work2 = nullptr;  // edge records

  // Face j (0-based) of body b (0-based).
  double* face(int b, int j) const {
    return work1 + (static_cast<size_t>(b) + static_cast<size_t>(j) * nbody) * kFaceRecordSize;
  }
  // Vertex slot k (0..4) of face j (0-based) of the body last set up.
  double* edge(int j, int k) const {
    return work2 + (static_cast<size_t>(j) + static_cast<size_t>(k) * nfmax) * kEdgeRecordSize;
  }

  static size_t face_storage(int32_t nbody, int32_t nfmax) {
    return static_cast<size_t>(nbody) * static_cast<size_t>(nfmax) * kFaceRecordSize;
  }
  static size_t edge_storage(int32_t nfmax) {
    return static_cast<size_t>(nfmax) * kEdgeSlotsPerFace * kEdgeRecordSize;
  }
};

}  // namespace qel::bodies

#endif
