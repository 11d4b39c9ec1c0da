#pragma once

#include "tvCadUIParametersBase.h"

// The neutral colour set: the base's values.
class tvDefaultUIParameters : public tvCadUIParametersBase {};
