#pragma once
// The gap run's progress: one process-wide indicator slot, set while a computation runs, and the toolkit
// callback. It also runs on the toolkit's worker threads and only reads the slot.

class tvMultiProgressIndicator;

class gaProgressSlot {
public:
    explicit gaProgressSlot(tvMultiProgressIndicator* indicator);
    ~gaProgressSlot();
    gaProgressSlot(const gaProgressSlot&) = delete;
    gaProgressSlot& operator=(const gaProgressSlot&) = delete;
};

// Stages 0 and 1 (grid building) show nothing, 2 to measure, 3 measured; 0 (stop) without an indicator
// or after Cancel.
int gaProgressCallback(unsigned stage, int count);
