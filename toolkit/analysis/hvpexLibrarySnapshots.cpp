// Result snapshots: kept while another analysis runs on the same bodies, written back on return.
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexLibraryImpl.h"
#include "hvpexReserveData.h"

int hvpexLibraryImpl::StoreResults(int type) {
    hvpexReserveData* snapshot = hvpexCreateReserveData(type);
    // Nothing kept for an unknown type, so nothing is reset either.
    if (!snapshot) return 0;
    hvpexPtrArray bodies;
    bodies.CopyFrom(m_bodies);
    snapshot->Save(bodies);
    m_snapshots.Add(snapshot);
    ResetAllResults();
    return 0;
}

int hvpexLibraryImpl::RestoreResults(int type, const hvpexVec3* point, const hvpexVec3* normal, double size) {
    int index = -1;
    for (int i = 0; i < m_snapshots.GetCount() && index < 0; ++i)
        if (m_snapshots.At<hvpexReserveData>(i)->IsType(type)) index = i;
    if (index < 0) return 0;
    hvpexReserveData* snapshot = m_snapshots.At<hvpexReserveData>(index);
    m_snapshots.RemoveAt(index);

    ComputeUnitScale();
    ApplyUnitScale(1, 0, nullptr);
    hvpexPtrArray bodies;
    bodies.CopyFrom(m_bodies);
    int rc = 0;
    // Without a plane the section faces present take the values back.
    if (point && normal) {
        hvpexVec3 p = *point, n = *normal;
        ScaleQuery(&p, &n, &size);
        rc = snapshot->Recut(bodies, p, n, size);
    }
    // The cut is made at the working scale; the kept values and section facets are in model units, so they
    // go back once the geometry is in model units again.
    ApplyUnitScale(0, 0, nullptr);
    snapshot->Restore(bodies);
    delete snapshot;
    return rc;
}

int hvpexLibraryImpl::HasResults(int type) const {
    for (int i = 0; i < m_snapshots.GetCount(); ++i)
        if (m_snapshots.At<hvpexReserveData>(i)->IsType(type)) return 1;
    return 0;
}

void hvpexLibraryImpl::ClearResults() {
    for (int i = 0; i < m_snapshots.GetCount(); ++i)
        delete m_snapshots.At<hvpexReserveData>(i);
    m_snapshots.Reset();
}

int hvpexLibrary::StoreResults(int type) {
    return m_impl->StoreResults(type);
}

int hvpexLibrary::RestoreResults(int type, const hvpexVec3* point, const hvpexVec3* normal, double size) {
    return m_impl->RestoreResults(type, point, normal, size);
}

int hvpexLibrary::HasResults(int type) const {
    return m_impl->HasResults(type);
}
