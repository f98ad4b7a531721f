/*
 * Prints the canvas through wxPostScriptDC into a draft file next to the target, reads the draft
 * back, rewrites its header and origin as a picture, and hands the result to write_file_safely. An
 * empty string stands for failure all the way, so a context that did not start, an unreadable
 * draft and an unexpected page layout end in the same error message.
 */
#include "app/eps_export.h"

#include <wx/dcps.h>
#include <wx/paper.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/config_files.h"
#include "draw/canv_draw.h"

namespace {

constexpr double kPointsPerInch = 72.0;

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string encapsulate_page(const std::string& postscript, int page_height, int w, int h) {
  const std::string header = "%!PS-Adobe-";
  const size_t first_end = postscript.find('\n');
  const size_t page = postscript.find("\n%%Page:");
  if (postscript.rfind(header, 0) != 0 || first_end == std::string::npos || page == std::string::npos || w < 1 ||
      h < 1)
    return std::string();
  // page is the index of the newline before "%%Page:", so the search starts one past it to reach
  // the end of that line.
  const size_t page_end = postscript.find('\n', page + 1);
  if (page_end == std::string::npos) return std::string();
  std::string out = "%!PS-Adobe-3.0 EPSF-3.0\n";
  out += "%%BoundingBox: 0 0 " + std::to_string(w) + " " + std::to_string(h) + "\n";
  // The comments of a printed document (paper, orientation) do not belong
  // to a picture.
  std::istringstream comments(postscript.substr(first_end + 1, page - first_end));
  for (std::string line; std::getline(comments, line);) {
    if (line.rfind("%%DocumentPaperSizes", 0) == 0 || line.rfind("%%Orientation", 0) == 0 ||
        line.rfind("%%BoundingBox", 0) == 0)
      continue;
    out += line + "\n";
  }
  // The "%%Page:" line goes out before the shift, which belongs to the page's content. With
  // page_height 842 and h 300 the shift is "0 -542 translate", taking the top edge from 842 to
  // 300.
  out += postscript.substr(page + 1, page_end - page);
  // The page's top-left corner, where the picture starts, moves to the
  // bounding box's top-left corner.
  out += "0 " + std::to_string(h - page_height) + " translate\n";
  out += postscript.substr(page_end + 1);
  return out;
}

bool write_canvas_eps(CTovCanvDraw& canvas, const std::string& path, std::string* error) {
  const wxSize size = canvas.GetCanvasSize();
  const std::string draft = path + ".draft";
  wxPrintData data;
  data.SetFilename(wxString::FromUTF8(draft));
  data.SetPrintMode(wxPRINT_MODE_FILE);
  data.SetOrientation(wxPORTRAIT);
  data.SetPaperId(wxPAPER_A4);
  const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(wxPAPER_A4);
  bool drawn = false;
  {
    wxPostScriptDC dc(data);
    if (paper && dc.IsOk() && dc.StartDoc("Halvarind picture")) {
      dc.StartPage();
      // A canvas pixel becomes a point.
      const double scale = dc.GetPPI().x / kPointsPerInch;
      // At 600 dots per inch one user unit becomes 600 / 72 = 8.33 dots, which is one point.
      dc.SetUserScale(scale, scale);
      canvas.Draw(dc, false);
      canvas.DrawTextItems(dc);
      canvas.DrawTitles(dc);
      canvas.DrawZoomMarkers(dc);
      canvas.DrawPosMarkers(dc);
      dc.EndPage();
      dc.EndDoc();
      drawn = true;
    }
  }
  // drawn is set only when paper was found, so paper is not null where it is used here.
  const std::string eps =
      drawn ? encapsulate_page(read_all(draft), paper->GetSizeDeviceUnits().y, size.x, size.y) : std::string();
  std::remove(draft.c_str());
  if (eps.empty() || !write_file_safely(path, eps)) {
    if (error) *error = "Can't write the PostScript file " + path + ".";
    return false;
  }
  return true;
}
