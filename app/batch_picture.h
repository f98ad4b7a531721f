// The picture of one result signal of a batch run: a drawing canvas of the
// picture text's size, without any window, draws the signal with the line
// settings the picture text gives and saves the picture file by its type.
#pragma once

struct CTovPictureSpec;
class CTovSignal;

// true when the picture file was written; otherwise the Error window says
// why and no file was written (an existing file stays as it was).
bool save_batch_picture(CTovSignal& signal, const CTovPictureSpec& spec);
