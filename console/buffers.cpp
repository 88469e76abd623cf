// The text buffers, alive for the whole run.
#include "console.h"

char win_dir[win_dir_max + 2];
char cmd_line[path_room];
char other_path[path_room];
