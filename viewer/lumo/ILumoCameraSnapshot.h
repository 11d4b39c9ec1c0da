#pragma once

// The whole state of a camera at one moment (projection kind, extents, modelview). Not
// reference-counted: whoever takes it deletes it.
class ILumoCameraSnapshot {
public:
    virtual ~ILumoCameraSnapshot();
    // Whether the camera it was taken from still stands exactly as then.
    virtual bool IsCurrent() const = 0;
};
