/*
 * Gives a new text item the default drawing font and picks the colour it is drawn in.
 */
#include "draw/text_item.h"

#include "draw/draw_prefs.h"

CTovTextItem::CTovTextItem() : font(default_draw_font()) {}

wxColour CTovTextItem::GetColour(int32_t bgColour) const {
  const bool black = textColour.Red() + textColour.Green() + textColour.Blue() == 0;
  return black && bgColour == 127 ? backColour : textColour;
}
