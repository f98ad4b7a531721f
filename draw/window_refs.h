// What the window texts of every canvas share: the references of the
// signals (companion files saved beside the window file, or titles), the
// signal sections read back into the canvas, and the free text items.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "draw/draw_rect.h"

class CTovCanvDraw;
class CTovCanvStyle;

// Sets the error text and answers false.
bool window_fail(std::string* error, const std::string& text);

// The reference of every signal of the canvas. By title (the session's
// windows): "@<n>:<title>", n the signal's place in the signal bar, which is
// its place in the session's signal set saved with the windows, so two
// signals of one title stay apart (a signal beyond the set's size gets
// ":<title>"). Otherwise the companion "<name><letter>.hvb" beside the
// window file, saved first (one that exists only when confirmed). false,
// with the reason, when a signal is missing or a companion is refused or
// cannot be saved.
bool window_signal_refs(const CTovCanvStyle& style, const std::string& file, bool byTitle,
                        std::vector<std::string>* refs, std::string* error);

// Where the session's signal set starts in the signal bar at this start:
// "@<n>:<title>" then names the signal at that place plus n, when its title
// is the reference's; otherwise (and for ":<title>") the bar's first signal
// of the title.
void set_session_signal_base(int16_t position);

// The kind (type and channel count) of the signal the first "[Signal]"
// section of a window text names, found without adding anything to the
// signal bar; false when there is none or it cannot be found.
bool first_window_signal_kind(const std::string& text, const std::string& file, int32_t* type, int16_t* dim);

// Reads the "[Signal]" sections from the present line on, inserting each
// signal into the canvas; `placed` then receives the block, the area
// rectangle of its section and whether that line could be read. `line`
// ends as the first line after the sections, `more` false when the stream
// ended there.
using CTovAreaRead = std::function<void(int block, const CTovRect& area, bool read)>;
bool read_signal_sections(CTovCanvDraw& canvas, std::istream& in, const std::string& file, std::string& line,
                          bool& more, const CTovAreaRead& placed, std::string* error);

// Reads the free text items from the present line on, up to the line
// holding "[Marker Zoom]" (which `line` then is).
bool read_text_items(CTovCanvStyle& style, std::istream& in, std::string& line, bool& more, std::string* error);
