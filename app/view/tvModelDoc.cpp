/*
 * Builds the model data on the library and the viewer, which is null if LumoInit fails.
 */
#include "tvModelDoc.h"

#include "ILumoApi.h"

namespace {
ILumoApi* Viewer() {
    ILumoApi* api = nullptr;
    return LumoInit(&api) == 0 ? api : nullptr;
}
} // namespace

tvModelDoc::tvModelDoc() : m_model(*GetLibrary(), Viewer()) {}
