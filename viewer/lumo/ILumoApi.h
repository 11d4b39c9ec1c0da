#pragma once

class glSurface;
class ILumoLight;
class ILumoScene;
class ILumoView;

// The library's one API object (LumoInit). Views, scenes and lights it makes belong to the
// caller, who deletes them through their interfaces.
class ILumoApi {
public:
    // A view on the surface (an X11 window or an off-screen buffer), only constructed: the
    // caller then calls its Initialize. Null for a null surface.
    virtual ILumoView* CreateView(glSurface* window) = 0;
    virtual ILumoScene* CreateScene() = 0;
    virtual ILumoLight* CreateLight() = 0;

protected:
    virtual ~ILumoApi();
};

// Stores the address of the library's API object (which lives as long as the library) and
// returns 0; 4 for a null argument.
extern "C" int LumoInit(ILumoApi** api);
