#pragma once
// The label of the tool views and renderers: a pale yellow box with a black frame and the text in
// Helvetica 12 beside a model point, drawn over the scene through the camera of the view being drawn.

#include "hvpexVec3.h"

#include <string>

class ILumoCamera;

// Nothing is drawn for an empty text.
void tvDrawTextTag(const ILumoCamera& camera, const hvpexVec3& point, const std::string& text);
