#pragma once

// Told when a scene's bound box changes.
class ILumoSceneListener {
public:
    virtual void OnSceneChanged() = 0;

protected:
    ~ILumoSceneListener() = default;
};
