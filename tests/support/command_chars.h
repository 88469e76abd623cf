// Which characters a command the program hands on may hold, written out
// character by character rather than copied from the program's set, so that
// a wrong entry there shows against this table.
#ifndef TESTS_SUPPORT_COMMAND_CHARS_H
#define TESTS_SUPPORT_COMMAND_CHARS_H

// Characters 0x20 to 0x7F, sixteen to a row, each above its verdict: + a
// command may hold it, - it would change or split the command.
inline const char *const command_char_rows[6][2] = {
    {" !\"#$%&'()*+,-./", "-+-+++++++---++-"},
    {"0123456789:;<=>?", "+++++++++++-----"},
    {"@ABCDEFGHIJKLMNO", "++++++++++++++++"},
    {"PQRSTUVWXYZ[\\]^_", "+++++++++++-+-++"},
    {"`abcdefghijklmno", "++++++++++++++++"},
    {"pqrstuvwxyz{|}~\x7f", "++++++++++++-++-"},
};

// The verdict for any byte: every one from 0x80 on may stand (DOS names take
// them), no control character may.
inline bool command_char_expected(unsigned char c)
{
    if (c >= 0x80)
        return true;
    if (c < 0x20)
        return false;
    return command_char_rows[(c - 0x20) / 16][1][(c - 0x20) % 16] == '+';
}

#endif
