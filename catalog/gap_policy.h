// What a catalogue function does with undefined samples (gaps) in its inputs.
//
// - Keep: pointwise work (arithmetic, clipping, windows, cutting and moving
//   samples, channel bookkeeping): a gap stays a gap in the result; the module
//   itself sees to it.
// - LeaveOut: statistics, tests, histograms and the value functions (mean,
//   standard deviation, integrals): gaps are left out, and after the run the
//   Message window says how many were.
// - Refuse: everything else (filters, transforms, spectra, models, fits,
//   scaling analyses, momentary estimators, correlations, event analyses):
//   an input with a gap is refused before the function runs, with
//   "<function>: the signal has undefined samples.".
// - Ignore: the function reads no sample values (options, generators, titles,
//   units, files, windows, single values).
//
// Each function's policy is set where it is registered (catalog/build_*.cpp,
// CTovFuncRecord::Gaps; a function registered without one refuses). It is
// consulted in one place, CTovCModul::RunFunction, which every caller (the
// function runner, the macro interpreter) goes through after handing the
// record's policy to the module (CTovCModul::Gaps).
#pragma once

#include <wx/string.h>

#include "catalog/func_record.h"
#include "signal/listed_signal.h"

// Samples of s that are not defined numbers (the marker, NaN, infinities),
// over every channel, or over every cell of a grid.
long CountUndefinedSamples(const CTovSignal& s);

// "<name>: the signal has undefined samples."
wxString UndefinedSamplesText(const wxString& name);

// "<name>: n undefined sample(s) left out.\n"
wxString LeftOutText(const wxString& name, long n);
