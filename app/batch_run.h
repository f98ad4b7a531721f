// The batch run of a recorded call (-b, and -s from the command line or the
// command server), on the macro manager's batch run: the exported function
// named in the record runs in the calling (main) thread with its signal
// parameters loaded from files, and its result signals go to the -o files
// and the -p pictures.
//
// A run counts as failed when the manager reports a failure, and also when
// an output file that the record names was not written by the run (the
// manager's own result does not tell) or a picture could not be drawn: a
// caller never takes a missing file for a written one.
#pragma once

#include "app/command_line.h"

class CTovMacroManager;

enum CTovBatchStatus : int {
  kBatchOk = 0,
  kBatchOutputMissing = -20,  // "Can't write the output file <name>"
  kBatchPictureMissing = -21, // the host could not draw or write a picture
  kBatchBadPicture = -22,     // a picture specification is bad (nothing was run)
};

// Runs the call: kBatchOk, a negative status of CTovMacroManager::RunBatch,
// or one of the statuses above. picture_failed is set by the host's
// SavePicture while the run lasts.
int run_batch_call(CTovMacroManager& manager, const CTovBatchCall& call, const bool& picture_failed);
