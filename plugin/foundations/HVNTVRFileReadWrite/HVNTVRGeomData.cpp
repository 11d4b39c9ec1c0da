#include "HVNTVRGeomData.h"

#include <cstring>

// Records start zeroed, so that the unset bytes of a written file are zeros.
HVNTVRGeomFace::HVNTVRGeomFace() {
    std::memset(&record, 0, sizeof record);
}
HVNTVRGeomFace::~HVNTVRGeomFace() = default;

HVNTVRGeomBody::HVNTVRGeomBody() {
    std::memset(&record, 0, sizeof record);
}
HVNTVRGeomBody::~HVNTVRGeomBody() = default;

HVNTVRGeomPart::HVNTVRGeomPart() {
    std::memset(&record, 0, sizeof record);
}
HVNTVRGeomPart::~HVNTVRGeomPart() = default;

HVNTVRDataGeom::HVNTVRDataGeom() {
    std::memset(&record, 0, sizeof record);
}
HVNTVRDataGeom::~HVNTVRDataGeom() = default;
