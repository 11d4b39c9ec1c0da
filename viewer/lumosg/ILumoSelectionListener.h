#pragma once

// Implemented by the program: told after a selector's pick changed its selection or point.
class ILumoSelectionListener {
public:
    virtual void OnSelectionChanged() = 0;

protected:
    ~ILumoSelectionListener() = default;
};
