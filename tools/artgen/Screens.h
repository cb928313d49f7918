#pragma once
// Pieces shared by the screen painters.

#include <string>

#include "Art.h"

namespace artgen {

/// A merit box: 1 time, 2 sniper, 3 invincible; earned boxes are lit gold.
void MeritBox(Canvas& c, int which, bool earned);
/// An item on a square steel tile; pressed tiles glow rust.
void WeaponTile(Canvas& c, int item, bool pressed, double inset);
/// The game-over zombie's arm, hanging from its shoulder at the top of a 90 x 183 image.
void PaintGameOverArm(cairo_t* cr);
/// Pause, victory and game-over backgrounds (480 x 360).
void PaintResultScreen(Canvas& c, const std::string& name);
/// A full menu background: an area scene dimmed, a vignette and a title banner (empty for none).
void MenuBackdrop(Canvas& c, int level, const std::string& title, double dim = 0.55);
/// A dark steel panel with a rust rim.
void Panel(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.9);

}  // namespace artgen
