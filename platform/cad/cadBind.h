#pragma once

#include "cadDictionary.h"

// Binds an extension class to an interface, to be run by a static initialiser when the library loads:
//   [[maybe_unused]] static const bool s_bound = cadBindExtension<MyExt, IMyInterface>();
template <class Extension, class Interface> bool cadBindExtension() {
    cadDictionary::Get().Bind(Extension::MetaObject(), Interface::MetaObject(),
                              []() -> cadBaseUnknown* { return new Extension; });
    return true;
}
