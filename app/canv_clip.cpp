/*
 * Wraps each clipboard transfer in its own open and close, so the clipboard is not held between
 * calls. Pictures and metafiles both end in PutBitmap, and signal samples are turned into text
 * that goes through PutText. The preferences come from callbacks asked at the time of use, so a
 * changed setting takes effect with the next copy.
 */
#include "app/canv_clip.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>

#include <utility>

#include "draw/canv_draw.h"
#include "draw/signal_clip_text.h"
#include "signal/listed_signal.h"
#include "signal/message_bridges.h"

CTovCanvClip::CTovCanvClip(std::function<int()> form, std::function<CTovAsciiExport()> format,
                           std::function<bool(const std::string&)> confirm)
    : form_(std::move(form)), format_(std::move(format)), confirm_(std::move(confirm)) {
  // The primary selection mode belongs to the shared wxTheClipboard object, so this holds for its
  // other users too.
  wxTheClipboard->UsePrimarySelection(false);
}

int CTovCanvClip::ClipboardForm() const { return form_ ? form_() : 2; }

void CTovCanvClip::PutText(const std::string& text) {
  if (!wxTheClipboard->Open()) return;
  // The clipboard takes ownership of the data object, so it must not be deleted here.
  wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
  wxTheClipboard->Close();
}

void CTovCanvClip::PutBitmap(const wxImage& picture) {
  // The picture is tested before the clipboard is opened, so an invalid one returns with nothing
  // left to close.
  if (!picture.IsOk() || !wxTheClipboard->Open()) return;
  wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(picture)));
  wxTheClipboard->Close();
}

void CTovCanvClip::PutSignalText(const CTovSignal& signal, double from, double to) {
  const CTovClipSpan span = clip_span(signal, from, to);
  const int64_t values = clip_value_count(signal, span);
  // The count is checked before the text is built, so a refused copy costs no conversion and
  // leaves the clipboard as it was.
  if (values > kClipTextValueLimit) {
    const std::string question = "The copy holds " + std::to_string(values) + " values. Copy them as text?";
    if (!confirm_ || !confirm_(question)) {
      msg_error_direct("Too many values for the clipboard (" + std::to_string(values) +
                       "): select a shorter part of the signal.");
      return;
    }
  }
  std::string text, note, error;
  if (!signal_clip_text(signal, span, format_ ? format_() : CTovAsciiExport{}, &text, &note, &error)) return;
  if (!note.empty()) msg_output_direct(note);
  PutText(text);
}

void CTovCanvClip::PutMetafile(CTovCanvDraw& canvas) { PutBitmap(canvas.RenderBitmap()); }

bool CTovCanvClip::GetText(std::string* text) {
  if (!wxTheClipboard->Open()) return false;
  bool got = false;
  if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
    wxTextDataObject data;
    if (wxTheClipboard->GetData(data)) {
      *text = data.GetText().utf8_string();
      got = true;
    }
  }
  wxTheClipboard->Close();
  return got;
}

void CTovCanvClip::Clear() {
  if (!wxTheClipboard->Open()) return;
  wxTheClipboard->Clear();
  wxTheClipboard->Close();
}
