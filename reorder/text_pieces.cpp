// The pieces the packed texts' bytes 128 on stand for.
#include "../console/console.h"
#include "packed_texts.h"

const char text_pieces[] = TEXT_PIECES;
const unsigned char text_piece_counts[] = TEXT_PIECE_COUNTS;
