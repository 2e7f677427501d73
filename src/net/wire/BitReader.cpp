#include "net/wire/BitReader.h"

// BitReader is header-only: the decoders call readBit once per bit.
