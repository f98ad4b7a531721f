// The 22 x 22 pictures of the tool bars, drawn in code on a
// light grey (#C0C0C0) background that is transparent on the bar.
#pragma once

#include <wx/bitmap.h>

// The picture of a tool id (6500..6520, and 420..426 of the signal window's
// 3D view tools); a blank picture for other ids.
wxBitmap tool_picture(int id);
