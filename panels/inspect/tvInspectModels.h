#pragma once
// The inspection dialogs' logic without windows: the region editor's status texts and comment check, the
// point typed as "x, y, z", the debug dialog's saved text and its facet look-up.

#include "hvpexVec3.h"

#include <string>
#include <vector>

class hvpexLibBody;
class hvpexLibFacet;

// Index 0 none (empty), 1 "Not Inspected", 2 "Relevant", 3 "Irrelevant"; empty for any other index.
std::string tvRegionStatusText(int statusIndex);
// Comments of 255 characters and fewer are taken; a longer one shows message 199 and gives false.
bool tvAcceptRegionComment(const std::string& comment);

// Exactly three comma-separated numbers, each made of digits, one optional leading "-" and one ".", and
// read whole: point := them, true. Anything else leaves point as it was and gives false.
bool tvParseCoordinates(const std::string& text, hvpexVec3& point);

// The debug dialog's "Save": both headings, then the lines of each list.
std::string tvDebugSaveText(const std::vector<std::string>& triangleLines,
                            const std::vector<std::string>& algorithmLines);
// The facet with that id on the face at that index of the body; null when either is missing.
hvpexLibFacet* tvFindDebugFacet(const hvpexLibBody* body, unsigned faceIndex, unsigned facetId);
