// The batch macro run: a command-line macro call runs in the calling thread
// without any dialog or window, its signal parameters loaded from files, its
// result signals saved to files and drawn into pictures, its value results
// written to the Message window.
#pragma once

#include <string>
#include <vector>

// What the command line gives for one macro call.
struct CTovMacroBatchCall {
  // The function as the user named it, for the texts (empty: the name run);
  // a catalogue function runs through its generated wrapper "<Name>1".
  std::string Name;
  // One entry per parameter: the signal files of a signal parameter (as many
  // as its dimension), or the value text of any other parameter.
  std::vector<std::vector<std::string>> Arguments;
  std::vector<std::string> OutputFiles;  // one per result signal; 3 characters or fewer: none
  std::vector<std::string> Pictures;     // picture specifications, likewise
};

// A picture specification: "file[:width[;height[;lineType[;lineWidth[;colour]]]]]".
// The fields are read one by one; a field that is missing (or empty) keeps
// its default, and only the line settings that were given are applied.
struct CTovPictureSpec {
  std::string File;
  int Width = 300;     // 1..1600
  int Height = 200;    // 1..1600
  int LineType = 0;    // 0..16
  int LineWidth = 1;   // 1..9, else 1
  int Colour = 0;      // 0..127
  bool HasLineType = false, HasLineWidth = false, HasColour = false;
  int BitmapType = 1;  // 1 BMP, 9 XPM, 15 PNG, 17 JPEG (by the file's name part)
  // Empty when the picture text is good; else why it is not.
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

CTovPictureSpec ParsePictureSpec(const std::string& text);
