// LAUNCH NAME=value ... -- PROGRAM [ARGS]: runs PROGRAM with the inherited
// environment plus the given variables, their names' case kept, and ends
// with PROGRAM's exit code (255 when it could not be run).
// NAME=value replaces an inherited variable of exactly that name; NAME= drops it;
// "NAME=value" in double quotes may hold spaces.
#include "tool_text.h"

namespace {

// Since name_length counts the '=', a match covers the whole name: PATH= does not match PATHS=x.
struct assignment {
    const char *text;    // NAME=value inside the tail buffer, NUL-ended
    unsigned name_length; // up to and including '='
};

char tail[128];
assignment given[16];
unsigned given_count;
// DOS takes an environment as a segment number, so it must start on a 16-byte boundary.
alignas(16) char env[8192];
unsigned env_length;
char child_tail[128];
char blank_fcb[16] = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Stops at the first difference, so a var shorter than length is not read past its NUL.
bool same_name(const char *a, const char *b, unsigned length)
{
    for (unsigned i = 0; i < length; i++)
        if (a[i] != b[i])
            return false;
    return true;
}

bool is_given(const char *var)
{
    for (unsigned i = 0; i < given_count; i++)
        if (same_name(var, given[i].text, given[i].name_length))
            return true;
    return false;
}

bool append(const char *s, unsigned length)
{
    // The 2 covers this string's NUL and the one build_env puts after the last string. At
    // env_length 8180 a string of 10 still fits: 8192 is not above the size.
    if (env_length + length + 2 > sizeof env)
        return false;
    for (unsigned i = 0; i < length; i++)
        env[env_length++] = s[i];
    env[env_length++] = 0;
    return true;
}

// Copies the inherited strings except those being replaced, then adds the given ones; an empty
// string ends the block. Returns false as soon as one does not fit.
bool build_env()
{
    char var[512];
    unsigned off = 0;
    while (backend_env_byte(off)) {
        unsigned n = 0;
        char c;
        while ((c = (char)backend_env_byte(off++)) != 0)
            if (n < sizeof var - 1)
                var[n++] = c;
        var[n] = 0;
        if (!is_given(var) && !append(var, n))
            return false;
    }
    for (unsigned i = 0; i < given_count; i++) {
        unsigned n = tool_length(given[i].text);
        // For NAME= the two lengths are equal, so nothing is added and the variable is gone.
        if (n > given[i].name_length && !append(given[i].text, n))
            return false;
    }
    env[env_length] = 0;
    return true;
}

int usage()
{
    tool_put(tool_stderr, "usage: LAUNCH NAME=value ... -- PROGRAM [ARGS]\r\n");
    return 255;
}

}

extern "C" int com_main()
{
    unsigned length = dos_command_tail(tail);

    unsigned i = 0;
    const char *program = nullptr;
    while (i < length && !program) {
        while (i < length && tail[i] == ' ')
            i++;
        // A quoted assignment may hold spaces: "NAME=a value".
        char end = i < length && tail[i] == '"' ? '"' : ' ';
        if (end == '"')
            i++;
        unsigned start = i;
        while (i < length && tail[i] != end)
            i++;
        // An empty word, from the end of the tail or from "", leaves program null and so ends in
        // usage.
        if (i == start)
            break;
        if (i - start == 2 && tail[start] == '-' && tail[start + 1] == '-') {
            while (i < length && tail[i] == ' ')
                i++;
            program = tail + i;
            while (i < length && tail[i] != ' ')
                i++;
            break;
        }
        unsigned eq = start;
        while (eq < i && tail[eq] != '=')
            eq++;
        // Refuses an empty name, a word without '=' and a seventeenth assignment.
        if (eq == start || eq == i || given_count == sizeof given / sizeof given[0])
            return usage();
        given[given_count++] = {tail + start, eq - start + 1};
        // Overwrites the closing blank or quote, so text can point into tail without a copy.
        tail[i++] = 0;
    }
    if (!program || !*program)
        return usage();

    // DOS wants a tail as a count byte, the text and a carriage return. For A.COM /X that is 3, "
    // /X" and the return; the leading blank belongs to the tail.
    unsigned n = 0;
    for (unsigned j = i; j < length; j++)
        child_tail[1 + n++] = tail[j];
    child_tail[0] = (char)n;
    child_tail[1 + n] = '\r';
    // Ends the program's name, and only after the copy above, because this byte is the first one
    // of the child's tail.
    tail[i] = 0;

    if (!build_env()) {
        tool_put(tool_stderr, "LAUNCH: environment too large\r\n");
        return 255;
    }
    unsigned short cs = int21_own_segment();
    // The environment goes in as a segment, the tail and both FCBs as offset and segment pairs
    // within our own segment.
    int21_exec_block block = {
        (unsigned short)(cs + (unsigned)env / 16),
        (unsigned short)(unsigned)child_tail, cs,
        (unsigned short)(unsigned)blank_fcb, cs,
        (unsigned short)(unsigned)blank_fcb, cs,
    };
    if (int err = int21_exec_block_run(program, &block)) {
        tool_put(tool_stderr, "LAUNCH: cannot run ");
        tool_put(tool_stderr, program);
        tool_put(tool_stderr, ", DOS error ");
        tool_put_dec(tool_stderr, err);
        tool_put(tool_stderr, "\r\n");
        return 255;
    }
    return int21_child_status() & 0xff;
}
