// PROBE: answers the harness's questions about DOSBox's DOS.
//   PROBE K N         reads N keys with INT 21h 08h, prints each code as hex
//   PROBE A FILE HH   sets FILE's attributes to HH, prints the result of the
//                     set and the attributes read back
//   PROBE E           prints the environment block, one string a line
//   PROBE S           prints what standard input is (0 console, 1 NUL,
//                     2 another), then reads one byte from it with 3Fh
//   PROBE P           prints standard input's position and end (42h) and
//                     the bytes between them, never reading at the end,
//                     which MS-DOS may meet with a critical error
#include "tool_text.h"

namespace {

char args[128];

unsigned hex_value(const char *s)
{
    unsigned v = 0;
    for (; *s; s++)
        v = v * 16 + (*s <= '9' ? *s - '0' : (*s | 0x20) - 'a' + 10);
    return v;
}

void keys(unsigned n)
{
    for (unsigned i = 0; i < n; i++) {
        tool_put_hex2(tool_stdout, dos_read_key());
        tool_put(tool_stdout, " ");
    }
    tool_put(tool_stdout, "\r\n");
}

void attr(const char *file, unsigned value)
{
    tool_put(tool_stdout, "set=");
    tool_put_dec(tool_stdout, dos_set_attr(file, (unsigned short)value));
    unsigned short a = 0;
    int err = dos_get_attr(file, &a);
    tool_put(tool_stdout, " get=");
    tool_put_dec(tool_stdout, err);
    tool_put(tool_stdout, " attr=");
    tool_put_hex2(tool_stdout, a);
    tool_put(tool_stdout, "\r\n");
}

void environment()
{
    unsigned off = 0;
    while (backend_env_byte(off)) {
        char c;
        while ((c = (char)backend_env_byte(off++)) != 0)
            int21_write(tool_stdout, &c, 1);
        tool_put(tool_stdout, "\r\n");
    }
}

void standard_input()
{
    tool_put(tool_stdout, "kind=");
    tool_put_dec(tool_stdout, dos_stdin_kind());
    char c = 0;
    int got = dos_read_raw(0, &c, 1);
    tool_put(tool_stdout, got < 0 ? " read=error byte=" : got ? " read=1 byte=" : " read=0 byte=");
    tool_put_hex2(tool_stdout, (unsigned char)c);
    tool_put(tool_stdout, "\r\n");
}

void put_position(const char *label, long at)
{
    tool_put(tool_stdout, label);
    if (at < 0)
        tool_put(tool_stdout, "error");
    else
        tool_put_dec(tool_stdout, (unsigned long)at);
}

void rest_of_input()
{
    long at = dos_seek_raw(0, 0, dos_seek_current);
    long end = dos_seek_raw(0, 0, dos_seek_end);
    put_position("at=", at);
    put_position(" end=", end);
    tool_put(tool_stdout, " rest=");
    if (at >= 0 && end >= 0 && dos_seek_raw(0, at, dos_seek_start) == at) {
        for (; at < end; at++) {
            char c;
            if (dos_read_raw(0, &c, 1) != 1) {
                tool_put(tool_stdout, "short");
                break;
            }
            tool_put_hex2(tool_stdout, (unsigned char)c);
        }
    }
    tool_put(tool_stdout, "\r\n");
}

}

extern "C" int com_main()
{
    char tail[dos_tail_max + 1];
    unsigned length = dos_command_tail(tail);
    const char *word[4] = {};
    unsigned words = 0;
    for (unsigned i = 0; i < length; i++) {
        char c = tail[i];
        args[i] = c == ' ' ? 0 : c;
        if (c != ' ' && (i == 0 || !args[i - 1]) && words < 4)
            word[words++] = args + i;
    }
    if (words == 2 && *word[0] == 'K')
        keys(hex_value(word[1]));
    else if (words == 3 && *word[0] == 'A')
        attr(word[1], hex_value(word[2]));
    else if (words == 1 && *word[0] == 'E')
        environment();
    else if (words == 1 && *word[0] == 'S')
        standard_input();
    else if (words == 1 && *word[0] == 'P')
        rest_of_input();
    else
        return 1;
    return 0;
}
