/*
 * Decodes message fields from a borrowed byte range by moving one cursor forward, so fields must
 * be read in the order they were written. Fixed-size reads check the whole field before touching
 * the data, which leaves the cursor in place when they throw. Both string forms share one length
 * prefix and differ in how they treat missing bytes and choose an encoding. The range must outlive
 * the reader, since only a pointer to it is kept.
 */
#include "net/wire/PacketReader.h"

#include "framework/core/TextUtil.h"
#include "net/wire/PacketErrors.h"

namespace velmar {

namespace {

// Each byte value is its own code point in ISO-8859-1, so this cannot fail. Bytes from 0x80 up
// take two bytes in UTF-8, hence the doubled reservation.
std::string latin1(const uint8_t* bytes, size_t n) {
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) fw::TextUtil::appendUtf8(out, bytes[i]);
  return out;
}

// Strict UTF-8 decoding into code points. False on any malformed sequence
// (overlong forms, surrogates, values past U+10FFFF, truncated sequences).
bool decodeUtf8(const uint8_t* b, size_t n, std::vector<uint32_t>& out) {
  size_t i = 0;
  while (i < n) {
    uint8_t c = b[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t extra;
    uint32_t cp;
    // The smallest code point that needs this sequence length; a lower result is an overlong form.
    // C0 80, for example, decodes to 0, which is below 0x80.
    uint32_t min;
    if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
      return false;
    }
    // The last byte of the sequence is at i + extra and must lie inside the input, so the loop
    // below needs no bounds check.
    if (i + extra >= n) return false;
    for (size_t k = 1; k <= extra; ++k) {
      uint8_t cc = b[i + k];
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.push_back(cp);
    i += extra + 1;
  }
  return true;
}

}  // namespace

// An offset past the end is clamped to it, which keeps position_ <= limit_ and so stops
// remaining() from wrapping around.
PacketReader::PacketReader(const uint8_t* data, size_t size, size_t offset)
    : data_(data), limit_(size), position_(offset > size ? size : offset) {}

PacketReader::PacketReader(const std::vector<uint8_t>& bytes, size_t offset)
    : PacketReader(bytes.data(), bytes.size(), offset) {}

void PacketReader::require(size_t n) const {
  if (remaining() < n) {
    throw BufferUnderflowError("Buffer underflow: need=" + std::to_string(n) + " remaining=" +
                               std::to_string(remaining()) + " pos=" + std::to_string(position_));
  }
}

int PacketReader::readU8() {
  require(1);
  return data_[position_++];
}

int PacketReader::readU16() {
  require(2);
  int v = data_[position_] | (data_[position_ + 1] << 8);
  position_ += 2;
  return v;
}

// Unlike readU16, this consumes the low byte even when the high byte is missing and the read
// throws.
int PacketReader::readU16Bytes() {
  int low = readU8();
  int high = readU8();
  return low + 256 * high;
}

int32_t PacketReader::readI32() {
  require(4);
  uint32_t v = 0;
  // Goes from the highest byte down, so the byte at position_ ends up lowest: 01 02 00 00 gives
  // 0x0201 = 513.
  for (int i = 3; i >= 0; --i) v = (v << 8) | data_[position_ + i];
  position_ += 4;
  return static_cast<int32_t>(v);
}

int64_t PacketReader::readI64() {
  require(8);
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | data_[position_ + i];
  position_ += 8;
  return static_cast<int64_t>(v);
}

int32_t PacketReader::readColor() {
  require(3);
  int32_t v = (data_[position_] << 16) | (data_[position_ + 1] << 8) | data_[position_ + 2];
  position_ += 3;
  return v;
}

int PacketReader::readViewIndex(int viewWidth, bool twoBytes) {
  int column = readU8();
  if (!twoBytes) return column;
  int row = readU8();
  return column + viewWidth * row;
}

// A first byte of 255 is an escape, not a length: FF 2C 01 means 0x2C + 256 * 1 = 300 bytes.
size_t PacketReader::readLength() {
  size_t n = static_cast<size_t>(readU8());
  if (n == 255) n = static_cast<size_t>(readU16Bytes());
  return n;
}

std::string PacketReader::readString() {
  size_t n = readLength();
  if (n == 0) return {};
  // The length prefix is already consumed when this throws, so position() then points behind it.
  if (remaining() < n) {
    throw BufferUnderflowError("String underflow: len=" + std::to_string(n) + " remaining=" +
                               std::to_string(remaining()) + " pos=" + std::to_string(position_) +
                               " limit=" + std::to_string(limit_));
  }
  std::string text = latin1(data_ + position_, n);
  position_ += n;
  return text;
}

std::string PacketReader::readText() {
  size_t n = readLength();
  if (n == 0) return {};
  // Only the text body may be cut short; a missing length byte still throws from readLength.
  if (remaining() < n) n = remaining();
  if (n == 0) return {};
  std::string text = decodeLenient(data_ + position_, n);
  position_ += n;
  return text;
}

std::string PacketReader::decodeLenient(const uint8_t* bytes, size_t n) {
  std::vector<uint32_t> points;
  points.reserve(n);
  bool valid = decodeUtf8(bytes, n, points);
  if (valid) {
    for (uint32_t cp : points) {
      // A replacement character counts as a failed decoding too, so the original bytes are read as
      // ISO-8859-1 instead.
      if (cp == 0xFFFD) {
        valid = false;
        break;
      }
    }
  }
  if (!valid) return latin1(bytes, n);
  std::string out;
  out.reserve(n + 8);
  for (uint32_t cp : points) {
    if (cp >= 0xE000 && cp <= 0xE0FF) {
      // Inline icons travel as private-use characters; the text renderer
      // expects them spelled out as these three characters.
      fw::TextUtil::appendUtf8(out, 0xEE);
      fw::TextUtil::appendUtf8(out, 0x80);
      // U+E005, for example, comes out as U+00EE, U+0080, U+0085.
      fw::TextUtil::appendUtf8(out, cp - 0xDF80);
    } else {
      fw::TextUtil::appendUtf8(out, cp);
    }
  }
  return out;
}

std::vector<uint8_t> PacketReader::readBytes(size_t n) {
  require(n);
  std::vector<uint8_t> out(data_ + position_, data_ + position_ + n);
  position_ += n;
  return out;
}

}  // namespace velmar
