// The home (installation) directory: macros, the default macro list, the tip
// file and the include directory. It comes from -h<dir> (set_home_dir), else
// the environment variable ZEVERIZAVUZIR, else the directory named by PWD.
// Failures are reported on standard error only (no window exists yet).
#pragma once

// Stores path when it names an existing directory of at most 259
// characters: 1; else prints why and returns 0.
int set_home_dir(const char* path);
// The set path, else ZEVERIZAVUZIR, else (after a warning) PWD; null when
// none is set or the value is longer than 260 characters. The environment is
// read anew at every call. The text stays valid until the next call.
const char* get_home_dir();
