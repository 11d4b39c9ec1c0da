#pragma once

#include "cadDictionary.h"

// Binds an extension class to an interface, to be run by a static initialiser when the library loads:
//   [[maybe_unused]] static const bool s_bound = cadBindExtension<MyExt, IMyInterface>();
template <class Extension, class Interface> bool cadBindExtension() {
    cadDictionary::Get().Bind(Extension::MetaObject(), Interface::MetaObject(),
                              []() -> cadBaseUnknown* { return new Extension; });
    return true;
}

// Enters an implementation class (a component answering the interface itself) for the platform to make:
//   [[maybe_unused]] static const bool s_added = cadAddImplementation<MyAddin, IMyAddinInterface>();
template <class Implementation, class Interface> bool cadAddImplementation() {
    cadDictionary::Get().AddImplementation(Interface::MetaObject(),
                                           []() -> cadBaseUnknown* { return new Implementation; });
    return true;
}
