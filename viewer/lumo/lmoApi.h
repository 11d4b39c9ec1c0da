/*
 * Factory behind LumoInit that returns each new object as its interface.
 */
#pragma once

#include "ILumoApi.h"

class lmoApi : public ILumoApi {
public:
    lmoApi();
    ~lmoApi() override;

    ILumoView* CreateView(glSurface* window) override;
    ILumoScene* CreateScene() override;
    ILumoLight* CreateLight() override;
};
