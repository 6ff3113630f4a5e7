// Set-up of a body's face and edge records: centroid, normal, face-local frame, density,
// magnetic surface density and the edges in the face plane.
#ifndef QELMATH_MODELLING_BODIES_BODY_FACES_H
#define QELMATH_MODELLING_BODIES_BODY_FACES_H

#include "modelling/bodies/body_model.h"
#include "modelling/bodies/body_records.h"

namespace qel::bodies {

// Records of body b (0-based) magnetised by its own susceptibility (property column 1);
// returns the body's remanence. Records of other bodies are left alone. The caller
// guarantees that the body's vertex numbers are valid and that it has at most
// records.nfmax faces.
Remanence setup_body_faces(const BodyModel& model, int b, const Ambient& ambient,
                           const Origin& origin, const BodyRecords& records);

// The same with each face's induced part from its own susceptibility (model.facesusc)
// and the remanence given.
void setup_facet_faces(const BodyModel& model, int b, const Ambient& ambient,
                       const Remanence& remanence, const Origin& origin,
                       const BodyRecords& records);

}  // namespace qel::bodies

#endif
