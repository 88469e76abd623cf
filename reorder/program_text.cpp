// The program's templates with its own state filled in: W and the two INF
// names as they stand at the call, and the name given.
#include "reorder.h"
#include "state.h"
#include "../console/console.h"

void print_text(const char *text, const char *name)
{
    print_template(text, text_values_of_run, name);
}

void print_text(const char *text)
{
    print_text(text, nullptr);
}

int fill_text(char *dest, const char *text, const char *name)
{
    return fill_template(dest, text, text_values_of_run, name);
}
