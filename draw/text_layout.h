// Drawing a text at a point of a device context.
#pragma once

#include <cstdint>
#include <string>

class wxDC;

void dc_draw_text(wxDC& dc, const std::string& text, int32_t x, int32_t y);
