/*
 * Keeps every string of the feature catalog in one table and gives names to those that other code
 * needs. At turns a position counted from 1 into its string, and the constants below are mostly
 * aliases made through it at compile time. Define reads the same table by bare position number to
 * declare the types and their attributes. A position is thus a contract between the table, the
 * constants and Define, and all three have to change together.
 */
#pragma once

#include <array>

// The feature catalog of the analysis features: its file name, client, feature types and attribute keys,
// in the catalog's fixed order (position N is kTable[N - 1]).
namespace HVNTVRCatalog {

// Inserting or removing an entry shifts every later position, and the code would still compile
// with wrong names. Equal strings are separate entries with separate roles: "ColorBand" at 24 is
// an attribute key of the thickness checker, while at 25 it belongs to the colour band's own type.
inline constexpr std::array<const char*, 58> kTable = {"1.0",
                                                       "HVNTVRTavrinCatalog",
                                                       ".CATfct",
                                                       "HOLVANE",
                                                       " ",
                                                       "TavrinBase",
                                                       "HVNTVRTavrinBase",
                                                       "HVNTVRTavrinBase",
                                                       "Tavrin",
                                                       "HVNTVRTavrinRoot",
                                                       "Tavrin",
                                                       "HVNTVRTavrin",
                                                       "RootChildrenList",
                                                       "PartBodies",
                                                       "Faces",
                                                       "Features",
                                                       "GeomFileName",
                                                       "Resolution",
                                                       "StepValue",
                                                       "SagValue",
                                                       "SelectPartBodyFlag",
                                                       "AccuracyControlFlag",
                                                       "Tavrin",
                                                       "ColorBand",
                                                       "ColorBand",
                                                       "HVNTVRColorBand",
                                                       "ContinuousFlag",
                                                       "OutsideRangeFlag",
                                                       "MinValue",
                                                       "MaxValue",
                                                       "Intervals",
                                                       "ThicknessChecker",
                                                       "HVNTVRThicknessChecker",
                                                       "ThickFileName",
                                                       "Algorithm",
                                                       "IgnoreEdgeThicknessFlag",
                                                       "IgnoreEdgeThicknessValue",
                                                       "Section2D",
                                                       "HVNTVRSection2D",
                                                       "Algorithm",
                                                       "Section3D",
                                                       "HVNTVRSection3D",
                                                       "SectionPlane",
                                                       "CriticalThicknessAnalysis",
                                                       "HVNTVRCriticalThicknessAnalysis",
                                                       "ThicknessChecker",
                                                       "RangeType",
                                                       "RangeValue1",
                                                       "RangeValue2",
                                                       "RegionList",
                                                       "CriticalThicknessRegion",
                                                       "HVNTVRCriticalThicknessRegion",
                                                       "Region",
                                                       "Thickness",
                                                       "Area",
                                                       "Status",
                                                       "Color",
                                                       "Comment"};

// Positions run from 1 to 58, so At(7) reads kTable[6], "HVNTVRTavrinBase". In a constant
// expression a position outside that range stops the build; at run time nothing checks it.
constexpr const char* At(int position) {
    return kTable[position - 1];
}

// The catalog file and client as the factories open it.
inline constexpr const char* kFileName = "HVNTVRTavrinCatalog.CATfct";
// Written out rather than taken from the table, so it must be kept equal to position 4, which
// Define passes as the client. The file name likewise repeats positions 2 and 3 joined, and the
// assertion beside Define compares only the lengths, 19 + 7 = 26.
inline constexpr const char* kClient = "HOLVANE";

// Late types.
inline constexpr const char* kBaseType = At(7);
inline constexpr const char* kRootType = At(10);
// GetFileName compares a feature's GetType() with this string and with kThicknessCheckerType to
// choose the interface it asks for a file name. The short name "Tavrin" could not serve here,
// because positions 9 and 11 both hold it, for the root and for this type.
inline constexpr const char* kTavrinType = At(12);
inline constexpr const char* kColorBandType = At(26);
inline constexpr const char* kThicknessCheckerType = At(33);

// Keys of the root.
inline constexpr const char* kRootChildrenList = At(13);
// Keys of the analysis feature.
inline constexpr const char* kPartBodies = At(14);
inline constexpr const char* kFaces = At(15);
inline constexpr const char* kFeatures = At(16);
inline constexpr const char* kGeomFileName = At(17);
inline constexpr const char* kResolution = At(18);
inline constexpr const char* kStepValue = At(19);
inline constexpr const char* kSagValue = At(20);
// Declared as an integer attribute despite its name, whereas kAccuracyControlFlag is a boolean
// one. Access has to match the kind given in Define.
inline constexpr const char* kSelectPartBodyFlag = At(21);
inline constexpr const char* kAccuracyControlFlag = At(22);
// Keys of the thickness-checker feature.
inline constexpr const char* kTavrinLink = At(23);
inline constexpr const char* kColorBandLink = At(24);
// The checker's keys jump from 24 to 34 because the colour band's entries and the checker's own
// type names lie between them.
inline constexpr const char* kThickFileName = At(34);
// The same text stands at position 40 as the key of another type, so the two can be changed
// independently.
inline constexpr const char* kAlgorithm = At(35);
inline constexpr const char* kIgnoreEdgeThicknessFlag = At(36);
inline constexpr const char* kIgnoreEdgeThicknessValue = At(37);
// Keys of the colour-band feature.
inline constexpr const char* kContinuousFlag = At(27);
inline constexpr const char* kOutsideRangeFlag = At(28);
inline constexpr const char* kMinValue = At(29);
inline constexpr const char* kMaxValue = At(30);
// An integer attribute, while the two limits before it are doubles. Positions 38 to 58 have no
// constants here; Define reaches them by number alone.
inline constexpr const char* kIntervals = At(31);

// Defines the catalog's feature types in the host (once; later calls change nothing).
void Define();

} // namespace HVNTVRCatalog
