// A stand-in for the command interpreter: appends what it was handed and the
// memory it was given to the file named by CMDLOG, then runs the real
// interpreter (the one CMDSHELL names, else DOSBox's Z:\COMMAND.COM) with the
// same tail and ends with its exit code (255 when it could not run).
// What the real interpreter prints lands in the caller's output between the
// bytes STX and ETX, so that the harness can tell it from the caller's own.
// Log line: "given=BYTES largest=BYTES tail=TEXT", where given is the block
// DOS gave this program (the largest free one at EXEC time) and largest is
// what INT 21h 48h still offers after the start stub shrank our block.
#include "tool_text.h"

namespace {

char log_path[128];
char shell_path[128] = "Z:\\COMMAND.COM";
char line[256];
unsigned line_length;

bool find_env(const char *name, char *out, unsigned size)
{
    unsigned off = 0;
    while (backend_env_byte(off)) {
        unsigned i = 0;
        while (name[i] && backend_env_byte(off + i) == (unsigned char)name[i])
            i++;
        bool match = !name[i] && backend_env_byte(off + i) == '=';
        off += i;
        if (match) {
            unsigned n = 0;
            off++;
            while (unsigned char c = backend_env_byte(off++))
                if (n < size - 1)
                    out[n++] = (char)c;
            out[n] = 0;
            return true;
        }
        while (backend_env_byte(off++))
            ;
    }
    return false;
}

void add(const char *s, unsigned n)
{
    for (unsigned i = 0; i < n && line_length < sizeof line; i++)
        line[line_length++] = s[i];
}

void add_dec(unsigned long v)
{
    char s[12];
    char *start = tool_dec(s + sizeof s, v);
    add(start, (unsigned)(s + sizeof s - start));
}

void write_log(unsigned long given, unsigned long largest)
{
    add("given=", 6);
    add_dec(given);
    add(" largest=", 9);
    add_dec(largest);
    add(" tail=", 6);
    char tail[dos_tail_max + 1];
    add(tail, dos_command_tail(tail));
    add("\r\n", 2);
    int h = int21_open(log_path, 2);
    if (h < 0)
        h = int21_create(log_path);
    if (h < 0)
        return;
    int21_seek_end(h);
    int21_write(h, line, (unsigned short)line_length);
    dos_close_raw(h);
}

}

extern "C" int com_main()
{
    unsigned short cs = int21_own_segment();
    unsigned long given = (unsigned long)(unsigned short)(tool_block_end() - cs) * 16;
    unsigned long largest = (unsigned long)int21_largest_block() * 16;
    if (find_env("CMDLOG", log_path, sizeof log_path))
        write_log(given, largest);

    int21_exec_block block = {0, 0x80, cs, 0x5c, cs, 0x6c, cs};  // our own tail and FCBs, handed on
    find_env("CMDSHELL", shell_path, sizeof shell_path);
    tool_put(tool_stdout, "\x02");
    int err = int21_exec_block_run(shell_path, &block);
    tool_put(tool_stdout, "\x03");
    return err ? 255 : (int21_child_status() & 0xff);
}
