// The drawing preferences of the display model, made from the user's settings.
#pragma once

#include "app/settings.h"
#include "draw/draw_prefs.h"

// The font a stored font description names (needs no display).
wxFont font_of(const CTovFontSpec& spec);
CTovDrawPrefs draw_prefs_of(const CTovSettings& settings);
