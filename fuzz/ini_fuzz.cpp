// Feeds arbitrary bytes to the readers of the user directory's files
// (Halvarind.ini with its "[Config 2.04]" block, HVtext.ini, dir.ini); a
// settings record that was read is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/config_files.h"
#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CTovSettings s;
  s.IncludePaths = {"/home/hvm"};  // entry 0, never saved
  CTovIniRead read;
  std::istringstream ini(text);
  read_ini_text(ini, &s, &read);
  std::istringstream server(text);
  s.ReadServerConfig(server);
  std::istringstream windows(text);
  read_text_ini(windows);
  CTovLastDirs dirs;
  std::istringstream dir(text);
  read_dir_text(dir, &dirs);

  // A stored text that holds the server header would be found in its place.
  std::vector<std::string> texts = s.IncludePaths;
  texts.push_back(s.MessageFileName);
  texts.push_back(s.ErrorFileName);
  for (const std::string& t : texts)
    if (t.find("[Command server]") != std::string::npos) return 0;
  std::istringstream again(ini_file_text(CTovFrameGeometry{}, s));
  CTovSettings back;
  back.IncludePaths = {"/home/hvm"};
  CTovIniRead r2;
  read_ini_text(again, &back, &r2);
  std::istringstream again_server(ini_file_text(CTovFrameGeometry{}, s));
  back.ReadServerConfig(again_server);
  if (!(back == s)) std::abort();
  return 0;
}
