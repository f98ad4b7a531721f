// Encapsulated PostScript of a drawing canvas (Export window to "*.eps"): one
// picture the size of the canvas, a canvas pixel a PostScript point, with the
// EPSF header and a bounding box of the canvas, for placing in documents.
#pragma once

#include <string>

class CTovCanvDraw;

// Writes the canvas as it is drawn in its window (plot, text items, titles,
// markers) to path; the old file stays when anything fails. false, with the
// reason, on failure.
bool write_canvas_eps(CTovCanvDraw& canvas, const std::string& path, std::string* error);

// Turns the single-page PostScript that the toolkit's context wrote for a
// page of page_height points, the picture w x h points in its top-left
// corner, into Encapsulated PostScript with its bounding box at 0 0 w h.
// Empty when the text is not such a page.
std::string encapsulate_page(const std::string& postscript, int page_height, int w, int h);
