#pragma once

#include <string>

#include "cadDocument.h"

// Opens a part into a document: a STEP file (".step", ".stp") or a recipe of primitives and booleans.
// Returns 1, or 0 with a message in error (the document is then left empty).
int cadOpenPart(const std::string& path, cadDocument& document, std::string& error);

// The recipe format, one statement per line ('#' starts a comment; lengths in millimetres):
//   box NAME x y z dx dy dz
//   cylinder NAME x y z ax ay az radius height
//   sphere NAME x y z radius
//   torus NAME x y z ax ay az major minor
//   fuse|cut|common NAME A B
//   body ALIAS SHAPE
// Without body lines the part has one body "PartBody" holding the last shape.
int cadBuildRecipe(const std::string& text, cadDocument& document, std::string& error);

// Opens a saved part document and gives its bodies their solids again from the geometry source it names
// (bodies are matched by alias). 0, with the reason, when the document or its source cannot be read or
// the source no longer has one of the document's bodies; the document is then unchanged.
int cadOpenPartDocument(const std::string& path, cadDocument& document, std::string& error);

// Writes the solids of the part's bodies that no boolean consumes to a STEP file (one shape each).
// 0, with the reason, when a body has no solid of ours or the file cannot be written.
int cadWriteStep(const cadDocument& document, const std::string& path, std::string& error);
