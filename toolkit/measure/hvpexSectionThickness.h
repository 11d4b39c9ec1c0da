#pragma once

#include "hvpex1RayThickness.h"

// What one measurement writes into its facet, kept apart so that a run can measure many facets at once and
// write them in its own order.
struct hvpexSectionOutcome {
    double thickness = 0.0;
    hvpexLibFacet* opposite = nullptr;
    double record = 0.0; // the section record's value
    bool resetDisplay = false;
    bool setOpposite = false;
    bool writeRecord = false;
};

// Distance from a section facet (or a facet of the gap analysis) to the nearest wall of the grid.
class hvpexSectionThickness : public hvpex1RayThickness {
public:
    hvpexSectionThickness() = default;
    // The centroid.
    void GetOrigin(hvpexLibFacet* facet, hvpexVec3* out) override;
    // The driver's entry; always 0.
    virtual int MeasureSection(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet);
    // A search from half the diagonal of the owning body's box.
    int MeasureFromBodySize(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet);
    static void WriteSectionRecord(hvpexLibFacet* facet, double value);
    // MeasureSection's result for the estimate t in place of the facet's value; reads the facet's centroid
    // and its body's box only, and changes nothing. The body's box must be cached beforehand when many
    // threads evaluate facets of one body.
    static void Evaluate(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet, double t,
                         hvpexSectionOutcome* out);
    void Apply(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet,
               const hvpexSectionOutcome& outcome);

private:
    static void EvaluateFromBodySize(const hvpexOperationParams* params, hvpexGrid* grid,
                                     hvpexLibFacet* facet, hvpexSectionOutcome* out);
};
