// The sample rate a signal is written with as WAV: 11025, 22050 or 44100.
#pragma once

#include <cstdint>
#include <string>

// The rate for a sampling frequency: the frequency itself when, rounded, it
// is one of the three rates; else the user's choice in the "WAV - format"
// dialog (interactive mode, main thread), or the nearest rate (the first of
// equally near ones), which the Error window then names.
int32_t choose_wav_rate(double frequency, const std::string& title);
// The rate nearest to the frequency (44100 for one that is not a number).
int32_t nearest_wav_rate(double frequency);
