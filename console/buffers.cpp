// The three text buffers, alive for the whole run.
#include "console.h"

char win_dir[text_max];
char copy_cmd[text_max];
char cmd_line[text_max];
