#pragma once

// Public interface of the Shapelink library: converts an exchange file of format 2.0 into format 2.1.

#define CONV_EXPORT __attribute__((visibility("default")))

// Results of convInterface::Convert.
enum convResult_e {
    convResultOk = 0,
    convResultSourceMissing = 1,
    convResultNoSpace = 2,
    convResultSourceUnreadable = 3,
    // The source or the target could not be opened, the source is truncated or corrupt, or the target could
    // not be written completely; no target is left behind.
    convResultFileFailure = 7,
};

class CONV_EXPORT convInterface {
public:
    virtual ~convInterface() = default;

    // Writes the 2.0 exchange file at source as a 2.1 file at target; returns a convResult_e.
    virtual int Convert(const char* source, const char* target) = 0;

    // A new converter object; the caller owns it and deletes it.
    static convInterface* CreateInstance();
};
