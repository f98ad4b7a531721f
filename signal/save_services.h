// The services of saving: the save-format warning, the overwrite
// confirmation and the extension helper. The questions are modal only in the
// interactive mode on the main thread, through the frame services; anywhere
// else they take their default (go on saving) and say so in the Error window.
#pragma once

#include <cstdint>
#include <string>

class CTovSigRecord;

// true at once when the record's kind shares a bit with mask; else asks
// "If you save the signal using this extension\nyou will lose information!."
// (caption "Warning while saving signal"): true unless the user cancels.
bool check_save_format(int16_t file_type, const CTovSigRecord& rec, int32_t mask);
// true when no file of that name exists; else asks "The file %s exists.\n
// Overwrite ?." (caption "Error"): true unless the user cancels.
bool confirm_overwrite(const std::string& file);
// Appends the wanted extension (with its dot) unless the name's extension
// already equals it (case-sensitive): set.txt -> set.txt.hvs, set.hvs stays.
void replace_extension(std::string& file, const std::string& extension);
