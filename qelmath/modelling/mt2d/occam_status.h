// Statuses of the Occam readers, the model set-up and the response writer.
#pragma once

#include <cstdint>

namespace qel::mt2d {

enum OccamStatus : int32_t {
  kStartupNoHandle = -1003,
  kStartupRead = -2001,
  kStartupTooManyParams = -2003,

  kDataOpen = -3001,
  kDataTag = -3002,
  kDataTooManySites = -3003,
  kDataTooManyFreqs = -3004,
  kDataTooManyData = -3005,
  kDataEnd = -3006,  // also a type code outside 1 to 6
  kDataRead = -3007,
  kDataSiteOrFreq = -3008,  // a datum's station or frequency number out of range
  kDataNegativeCount = -3009,

  kModelOpen = -4001,
  kModelTag = -4002,
  kModelTooManyLayers = -4003,
  kModelTooManyBlocks = -4004,
  kModelTooManyExceptions = -4005,
  kMeshType = -4006,
  kMeshOpen = -4007,
  kMeshMarker = -4008,
  kMeshNodeY = -4009,
  kMeshFixedRes = -4010,
  kMeshNodeZ = -4011,
  kStaticsOpen = -4012,
  kStaticsTag = -4013,
  kPrejOpen = -4014,
  kPrejTag = -4015,
  kPrejTooMany = -4016,
  kExceptionFixed = -4017,
  kStationsShareNode = -4018,
  kStaticsNoParamRoom = -4019,
  kStaticsNotResistivity = -4020,
  kStaticsNoDataRoom1 = -4021,
  kStaticsNoDataRoom2 = -4022,
  kStaticsType = -4023,
  kStartupParamCount = -4024,
  kPrejParamCount = -4025,
  kMeshEnd = -4026,
  kMeshRead = -4027,
  kModelEnd = -4028,
  kModelRead = -4029,
  kStaticsEnd = -4030,
  kStaticsRead = -4031,
  kPrejEnd = -4032,
  kPrejRead = -4033,
  kStaticsTooMany = -4034,     // more lines than the static-shift arrays hold
  kStationOffMesh = -4035,     // a station beyond the last node
  kExceptionBlock = -4036,     // an exception naming a layer or block not in the model
  kFreeOutsideBlocks = -4037,  // a "?" triangle outside every block
  kCodeNotFixed = -4038,       // a mesh code that names no resistivity
  kModelNegativeCount = -4039,

  kResponseFileWrite = -5001,  // the response file could not be created or written
  kMdeFileWrite = -5002,
  kAvgFileWrite = -5003,
  kResponseNotFinite = -5004,  // a response, Z-score or the misfit is not a finite number
  kOutputNameClash = -5005,    // an output would replace an input or another output
};

}  // namespace qel::mt2d
