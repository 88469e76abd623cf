// The program's state, alive for the whole run.
#include "state.h"
#include "../names/names.h"

char win_dir[win_dir_max + 2];

// NAME's slot stays empty: the name comes with each text (program_text.cpp).
char *volatile text_values_of_run[text_value_count] = {win_dir, nullptr, inf_names.source.name, inf_names.target.name};
