// "WAV - format": the sampling rate a sound is written or played with, one
// of 11025, 22050 and 44100, chosen for a signal whose rate is none of them.
// The dialog shows the title and the rate ("%g") and is preset to the rate
// given (the nearest standard rate). The selection counts however the dialog
// ends (OK or the close box).
//
// Controls by name: "stattxttitle", "stattxtscale", "rdboxsps", "ok".
#pragma once

#include <wx/dialog.h>
#include <wx/radiobox.h>

#include <cstdint>
#include <string>

class CTovWavFormatDialog : public wxDialog {
 public:
  CTovWavFormatDialog(wxWindow* parent, double rate, int32_t preset, const std::string& title);
  // The rate of the selected button.
  int32_t Rate() const;

 private:
  wxRadioBox* rates_ = nullptr;
};

// Shows the dialog modally and returns the chosen rate (main thread,
// interactive mode only).
int32_t ask_wav_format(wxWindow* parent, double rate, int32_t preset, const std::string& title);
