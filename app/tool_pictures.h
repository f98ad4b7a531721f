// The 22 x 22 pictures of the main frame's tool bar, drawn in code on a
// light grey (#C0C0C0) background that is transparent on the bar.
#pragma once

#include <wx/bitmap.h>

// The picture of a tool id (6500..6520); a blank picture for other ids.
wxBitmap tool_picture(int id);
