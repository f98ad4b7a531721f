// The program's entry: everything happens in halvarind_main.
#include "app/app_entry.h"

int main(int argc, char** argv) { return halvarind_main(argc, argv); }
