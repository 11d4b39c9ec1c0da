#pragma once
// The thickness checker's progress: one process-wide indicator slot, set for the length of a run, and
// the toolkit callback that turns the toolkit's stages into the indicator's stages and percents. The
// callback also runs on the toolkit's worker threads; it only reads the slot.

class hvpexLibrary;
class tvMultiProgressIndicator;

// Sets the slot for its lifetime and clears it after.
class tckProgressSlot {
public:
    explicit tckProgressSlot(tvMultiProgressIndicator* indicator);
    ~tckProgressSlot();
    tckProgressSlot(const tckProgressSlot&) = delete;
    tckProgressSlot& operator=(const tckProgressSlot&) = delete;
};

// The callback, installed in the library for one run and removed after it.
class tckProgressInstall {
public:
    explicit tckProgressInstall(hvpexLibrary& library);
    ~tckProgressInstall();
    tckProgressInstall(const tckProgressInstall&) = delete;
    tckProgressInstall& operator=(const tckProgressInstall&) = delete;

private:
    hvpexLibrary& m_library;
};

// The toolkit's stages: 0 to insert, 1 inserted, 2 to measure, 3 measured; 0 stops the run.
int tckProgressCallback(unsigned stage, int count);
// Steps 1000 (stage 0) and 1001 (stage 1) of the run: "Loading ..." at 100 %; false to stop.
bool tckProgressStep(int step);
