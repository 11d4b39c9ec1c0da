/*
 * Checks that the interface classes are registered with the expected name, identifier, base and
 * alias, and that a query on a component without an implementation comes back empty. The first
 * test compares each meta object with a table and then looks it up again in the global dictionary;
 * the second wraps a document and its part.
 */
#include <gtest/gtest.h>

#include "HVNIATVRTavrin.h"
#include "HVNITVRDefaultSetting.h"
#include "HVNITVRDocument.h"
#include "HVNITVRRoot.h"
#include "HVNITVRSettingPageEdtFactory.h"
#include "HVNITVRTavrinWBAddIn.h"
#include "cadDictionary.h"
#include "cadDocument.h"

namespace {

TEST(HVNTVRInterfaces, NamesIdentifiersAndBasesAreRegistered) {
    struct Case {
        const cadMetaClass* meta;
        const char* name;
        const char* iid;
        const cadMetaClass* parent;
    };
    const Case cases[] = {
        {HVNITVRRoot::MetaObject(), "HVNITVRRoot", "8E68D51A-4158-4112-AE96-78022E3AB19D",
         cadBaseUnknown::MetaObject()},
        {HVNITVRDocument::MetaObject(), "HVNITVRDocument", "B6D06FD0-68E0-4308-994B-F22B4C1C0917",
         cadBaseUnknown::MetaObject()},
        {HVNITVRTavrinWBAddIn::MetaObject(), "HVNITVRTavrinWBAddIn", "78870A7B-B38C-4769-9140-FD7317E251BF",
         cadIWorkbenchAddin::MetaObject()},
        {HVNIATVRTavrin::MetaObject(), "HVNIATVRTavrin", "0B34D16A-BAE8-4BA2-92AB-EF40F7218D00",
         cadIABase::MetaObject()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.meta->GetName(), c.name);
        EXPECT_EQ(c.meta->GetIID().ToString(), c.iid);
        EXPECT_EQ(c.meta->GetParent(), c.parent);
        EXPECT_EQ(c.meta->GetKind(), cadClassKind::Interface);
        EXPECT_EQ(c.meta->GetFramework(), "External");
        // Compares pointers: the dictionary must return the very meta object the class uses, not
        // an equal copy.
        EXPECT_EQ(cadDictionary::Get().FindInterface(c.meta->GetIID()), c.meta);
    }
    EXPECT_STREQ(HVNITVRRoot::ClassName(), "HVNITVRRoot");
    EXPECT_EQ(HVNIATVRTavrin::MetaObject()->GetAlias(), "HVNTavrin");
    EXPECT_EQ(HVNIATVRTavrin::MetaObject()->GetAuth(), 0);
    // The alias leads to the same meta object as the identifier does.
    EXPECT_EQ(cadDictionary::Get().FindInterfaceByAlias("HVNTavrin"), HVNIATVRTavrin::MetaObject());
}

TEST(HVNTVRInterfaces, InterfacesWithoutImplementationAnswerOnNoComponent) {
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    // Constructing the smart pointer from another component performs the interface query, so an
    // unsupported interface shows as a false value instead of an error.
    EXPECT_FALSE(HVNITVRDefaultSetting_var(doc.get()));
    EXPECT_FALSE(HVNITVRSettingPageEdtFactory_var(doc->GetPart()));
    EXPECT_FALSE(HVNITVRTavrinWBAddIn_var(doc->GetPart()));
}

} // namespace
