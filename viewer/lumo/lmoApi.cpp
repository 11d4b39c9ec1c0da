/*
 * Hands out one shared factory object through LumoInit, from which a program creates views, scenes
 * and lights.
 */
#include "lmoApi.h"

#include "lmoLight.h"
#include "lmoScene.h"
#include "lmoTypes.h"
#include "lmoWindowsView.h"

ILumoApi::~ILumoApi() = default;

lmoApi::lmoApi() = default;

lmoApi::~lmoApi() = default;

ILumoView* lmoApi::CreateView(glSurface* window) {
    return window ? new lmoWindowsView(window) : nullptr;
}

ILumoScene* lmoApi::CreateScene() {
    return new lmoScene();
}

ILumoLight* lmoApi::CreateLight() {
    return new lmoLight();
}

namespace {

lmoApi theApi;

} // namespace

// Each caller gets the same static object, so it must not be deleted.
extern "C" int LumoInit(ILumoApi** api) {
    if (!api) return LUMO_NULL_ARGUMENT;
    *api = &theApi;
    return LUMO_OK;
}
