// The gloved hand with the wooden mallet, in the three poses of one swing.
#pragma once

#include "Raster.h"

namespace art {

enum class Swing { Raised, Lowered, Striking };

// Draws `pose` for a pointer at `pointer`, which is where the blow lands: the
// striking face sits flat on it, the raised head hangs above and behind it,
// ready, and the lowered head swings down toward it.
void DrawMalletPose(assetgen::Canvas& c, assetgen::Vec pointer, Swing pose);

}  // namespace art
