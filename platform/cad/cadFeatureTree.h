#pragma once

#include <string>

class cadDocument;

// The feature tree of a document as text, one node a line, indented two blanks per level: the part,
// then the children its navigation providers give, each with the children its cadINavigateObject lists.
// A node is named by its identifier texts, else its alias, else its name; a feature that needs an update
// is marked " (to update)". A node whose cadINavigModify set an icon shows it in brackets, and a mask
// over it after "mask ".
std::string cadDumpFeatureTree(cadDocument* document);
