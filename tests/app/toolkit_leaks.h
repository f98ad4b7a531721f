// fontconfig, GTK and their helpers keep caches for the life of the process;
// the leak checker is told to pass over them. Included once per test program.
#pragma once

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libdbus\nleak:libglib\nleak:libgobject\nleak:libgtk\nleak:libgdk\n"
         "leak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libatk\n";
}
