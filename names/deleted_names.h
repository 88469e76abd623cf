// The files the program deletes in the Windows INF directory before it moves
// anything, besides its own old copy: an INF file that gets in the way, and
// the two driver index files, which Windows 95 rebuilds. The program's
// commands and texts (reorder/texts.h) and the name tool's checks take them
// from here. tools/texts/pack_texts.py reads this file as it reads
// reorder/texts.h: keep to a #define of a string literal each.
#ifndef NAMES_DELETED_NAMES_H
#define NAMES_DELETED_NAMES_H

#define TEXT_DELETED_INF "9vantorp.inf"
#define TEXT_DELETED_INDEX "drvidx.bin"
#define TEXT_DELETED_DATA "drvdata.bin"

#endif
