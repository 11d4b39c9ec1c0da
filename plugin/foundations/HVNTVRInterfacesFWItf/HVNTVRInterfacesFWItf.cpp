// Identifiers and meta-classes of the interfaces of the analysis features, their container and root, the
// engine and the workbench; entered in the dictionary when the library loads.
#include "cadDictionary.h"
#include "HVNITVRAnaTavrin.h"
#include "HVNITVRContainer.h"
#include "HVNITVRDefaultSetting.h"
#include "HVNITVRDocument.h"
#include "HVNITVRFeatColorBand.h"
#include "HVNITVRFeatColorBandFactory.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatTavrinFactory.h"
#include "HVNITVRFeatThicknessChecker.h"
#include "HVNITVRFeatThicknessCheckerFactory.h"
#include "HVNITVRTavrinWBAddIn.h"
#include "HVNITVRTavrinWBFactory.h"
#include "HVNITVRRoot.h"
#include "HVNITVRRootFactory.h"
#include "HVNITVRSettingPageEdtFactory.h"

// Gives the identifiers that the interface headers declare as extern their single definition, then
// binds identifier, class and base class together in one macro line per interface. The headers
// have to be included here: a const object at namespace scope is private to its source file unless
// an earlier extern declaration gives it external linkage. The definitions stand above the macros
// that name them, and objects of one source file are initialised in the order they are written, so
// keep that order when adding an interface.
const cadIID IID_HVNITVRAnaTavrin = cadMakeGUID("3C1A7170-4362-447C-BF3D-A610F686DCAC");
// The GUID text is the interface's identity for separately built components. Changing a value cuts
// off those compiled or stored with the old one, and a copied value would make two interfaces
// indistinguishable, so a new interface needs a freshly generated GUID.
const cadIID IID_HVNITVRContainer = cadMakeGUID("960B68B1-C139-49C0-B259-34AB2A334B28");
const cadIID IID_HVNITVRDefaultSetting = cadMakeGUID("33A6E1D1-831A-4353-B33C-F588350C0799");
const cadIID IID_HVNITVRDocument = cadMakeGUID("B6D06FD0-68E0-4308-994B-F22B4C1C0917");
const cadIID IID_HVNITVRFeatColorBand = cadMakeGUID("2FA12504-934B-4069-A8A4-CFE15C8F1238");
const cadIID IID_HVNITVRFeatColorBandFactory = cadMakeGUID("EFD46C10-2B26-42C8-921D-95602A4D1D6E");
const cadIID IID_HVNITVRFeatTavrin = cadMakeGUID("F6CA70E0-382A-44F3-B16D-9BFD55412286");
const cadIID IID_HVNITVRFeatTavrinFactory = cadMakeGUID("140CFFEA-6514-4C41-BDBD-A8434F65F583");
const cadIID IID_HVNITVRFeatThicknessChecker = cadMakeGUID("2D429153-0399-4B52-8299-1CCBBE7D5B96");
const cadIID IID_HVNITVRFeatThicknessCheckerFactory = cadMakeGUID("1C121634-74C3-45D3-9EBA-450552584328");
const cadIID IID_HVNITVRTavrinWBAddIn = cadMakeGUID("78870A7B-B38C-4769-9140-FD7317E251BF");
const cadIID IID_HVNITVRTavrinWBFactory = cadMakeGUID("06BA7E61-507D-4457-BABD-39CA5A4DF23A");
const cadIID IID_HVNITVRRoot = cadMakeGUID("8E68D51A-4158-4112-AE96-78022E3AB19D");
const cadIID IID_HVNITVRRootFactory = cadMakeGUID("0CC0D6BA-B31C-49A9-AF45-7A3FCBB605CE");
const cadIID IID_HVNITVRSettingPageEdtFactory = cadMakeGUID("DFDC53A9-21C6-4F23-9DEC-61BB99C41C10");

// The second argument has to agree with the base class in the interface's header.
// HVNITVRTavrinWBAddIn derives from cadIWorkbenchAddin, HVNITVRTavrinWBFactory and
// HVNITVRSettingPageEdtFactory derive from cadIGenericFactory, and their lines name those bases
// instead of cadBaseUnknown.
CAD_IMPLEMENT_INTERFACE(HVNITVRAnaTavrin, cadBaseUnknown, IID_HVNITVRAnaTavrin)
CAD_IMPLEMENT_INTERFACE(HVNITVRContainer, cadBaseUnknown, IID_HVNITVRContainer)
CAD_IMPLEMENT_INTERFACE(HVNITVRDefaultSetting, cadBaseUnknown, IID_HVNITVRDefaultSetting)
CAD_IMPLEMENT_INTERFACE(HVNITVRDocument, cadBaseUnknown, IID_HVNITVRDocument)
CAD_IMPLEMENT_INTERFACE(HVNITVRFeatColorBand, cadBaseUnknown, IID_HVNITVRFeatColorBand)
CAD_IMPLEMENT_INTERFACE(HVNITVRFeatColorBandFactory, cadBaseUnknown, IID_HVNITVRFeatColorBandFactory)
CAD_IMPLEMENT_INTERFACE(HVNITVRFeatTavrin, cadBaseUnknown, IID_HVNITVRFeatTavrin)
CAD_IMPLEMENT_INTERFACE(HVNITVRFeatTavrinFactory, cadBaseUnknown, IID_HVNITVRFeatTavrinFactory)
CAD_IMPLEMENT_INTERFACE(HVNITVRFeatThicknessChecker, cadBaseUnknown, IID_HVNITVRFeatThicknessChecker)
CAD_IMPLEMENT_INTERFACE(HVNITVRFeatThicknessCheckerFactory, cadBaseUnknown,
                        IID_HVNITVRFeatThicknessCheckerFactory)
CAD_IMPLEMENT_INTERFACE(HVNITVRTavrinWBAddIn, cadIWorkbenchAddin, IID_HVNITVRTavrinWBAddIn)
CAD_IMPLEMENT_INTERFACE(HVNITVRTavrinWBFactory, cadIGenericFactory, IID_HVNITVRTavrinWBFactory)
CAD_IMPLEMENT_INTERFACE(HVNITVRRoot, cadBaseUnknown, IID_HVNITVRRoot)
CAD_IMPLEMENT_INTERFACE(HVNITVRRootFactory, cadBaseUnknown, IID_HVNITVRRootFactory)
CAD_IMPLEMENT_INTERFACE(HVNITVRSettingPageEdtFactory, cadIGenericFactory, IID_HVNITVRSettingPageEdtFactory)
