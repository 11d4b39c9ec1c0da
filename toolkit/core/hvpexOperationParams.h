#pragma once

// Parameters of one analysis run, made with the toolkit's defaults and filled by the caller.
struct hvpexOperationParams {
    double minThickness = 0.01;
    double acceptanceAngle = 75.0;
    double clearanceDiameter = 2.0;
    int detail = 0;
    int reservedInt = 0;
    double secondTolerance = 0.01;
    int variationDisplay = 0;
    int contactDisplay = 0;
    int highlight = 1;
};

// Kinds of the per-facet operations; they choose the grid, the cell size and the loop of a run.
enum hvpexOperationKind {
    hvpexOp1Ray = 0,
    hvpexOp5Ray = 1,
    hvpexOpSphere = 2,
    hvpexOpClearance = 3,
    hvpexOpSection = 4,
};

// Progress callback: stage (0 to insert, 1 inserted, 2 to measure, 3 measured) and count; 0 cancels.
typedef int (*hvpexProgressFn)(unsigned stage, int count);

// Per-run copy of the driver's callback.
class hvpexProgressContext {
public:
    explicit hvpexProgressContext(hvpexProgressFn fn = nullptr) : m_fn(fn) {}
    // Each report overwrites the cancel flag.
    template <class Flag> void Report(unsigned stage, int count, Flag* cancel) const {
        if (!m_fn) return;
        int r = m_fn(stage, count);
        if (cancel) *cancel = (r == 0) ? 1 : 0;
    }
    hvpexProgressFn GetFn() const { return m_fn; }

private:
    hvpexProgressFn m_fn;
};

// Receives timing and factor texts of grid builds; may be null.
typedef void (*hvpexTraceHook)(const char* text);
