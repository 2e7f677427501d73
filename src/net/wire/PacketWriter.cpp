/*
 * Appends message fields to a buffer allocated at full size up front, with position_ marking the
 * end of the written part. Each write goes through reserve, which throws once toBytes has been
 * called or when the field does not fit. Strings reserve prefix and body together, so a failed
 * write never leaves a lone length byte behind. The pointer and optional overloads map absent text
 * to an empty view and hand over to the string_view versions.
 */
#include "net/wire/PacketWriter.h"

#include <cstring>
#include <stdexcept>

#include "net/wire/PacketErrors.h"

namespace velmar {

PacketWriter::PacketWriter() : PacketWriter(kDefaultCapacity) {}

PacketWriter::PacketWriter(size_t capacity) : buffer_(capacity) {}

// Checks only; it neither grows the buffer nor moves position_. Since position_ advances only
// after a successful check, the subtraction cannot wrap around.
void PacketWriter::reserve(size_t n) {
  if (finished_) throw std::logic_error("PacketWriter already finished");
  if (buffer_.size() - position_ < n) {
    throw BufferOverflowError("Buffer overflow: need=" + std::to_string(n) + " free=" +
                              std::to_string(buffer_.size() - position_) + " capacity=" +
                              std::to_string(buffer_.size()));
  }
}

// Values outside 0 to 255 are reduced to their low 8 bits without an error: 300 is written as 44
// and -1 as 255.
void PacketWriter::writeU8(int value) {
  reserve(1);
  buffer_[position_++] = static_cast<uint8_t>(value & 0xFF);
}

void PacketWriter::writeU16(int value) {
  reserve(2);
  uint32_t v = static_cast<uint32_t>(value);
  buffer_[position_++] = static_cast<uint8_t>(v & 0xFF);
  buffer_[position_++] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

void PacketWriter::writeI32(int32_t value) {
  reserve(4);
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) buffer_[position_++] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

void PacketWriter::writeBytes(const uint8_t* bytes, size_t n) {
  if (bytes == nullptr || n == 0) {
    // Nothing to copy, but a finished writer must still refuse the call.
    reserve(0);
    return;
  }
  reserve(n);
  std::memcpy(buffer_.data() + position_, bytes, n);
  position_ += n;
}

void PacketWriter::writeBytes(const std::vector<uint8_t>& bytes) { writeBytes(bytes.data(), bytes.size()); }

void PacketWriter::writeBytePair(std::initializer_list<int> values) {
  auto it = values.begin();
  // Values after the second are ignored, and an empty list writes nothing.
  size_t count = values.size() < 2 ? values.size() : 2;
  reserve(count);
  for (size_t i = 0; i < count; ++i, ++it) buffer_[position_++] = static_cast<uint8_t>(*it & 0xFF);
}

std::string_view PacketWriter::cutUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte left out; if it continues a character, that whole character has to
  // go. Cutting the two bytes C3 A9 to 1 byte steps back to 0 and gives an empty view.
  size_t end = maxBytes;
  // Step back over continuation bytes so no character is split.
  while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

void PacketWriter::writeString(const char* text) { writeString(text == nullptr ? std::string_view() : std::string_view(text)); }

void PacketWriter::writeString(const std::optional<std::string>& text) {
  writeString(text ? std::string_view(*text) : std::string_view());
}

void PacketWriter::writeLongString(const char* text) {
  writeLongString(text == nullptr ? std::string_view() : std::string_view(text));
}

void PacketWriter::writeLongString(const std::optional<std::string>& text) {
  writeLongString(text ? std::string_view(*text) : std::string_view());
}

void PacketWriter::writeString(std::string_view text) {
  if (text.empty()) {
    writeU8(0);
    return;
  }
  std::string_view bytes = cutUtf8(text, kMaxShortStringBytes);
  reserve(1 + bytes.size());
  writeU8(static_cast<int>(bytes.size()));
  writeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void PacketWriter::writeLongString(std::string_view text) {
  std::string_view bytes = text;
  // Long texts are refused rather than cut, because the u16 length would otherwise lose its high
  // bits.
  if (bytes.size() > kMaxLongStringBytes) {
    throw BufferOverflowError("Text too long for a long string: " + std::to_string(bytes.size()) + " bytes");
  }
  // A text of 254 bytes gets the prefix FE, one of 255 bytes the prefix FF FF 00.
  if (bytes.size() <= kMaxShortStringBytes) {
    reserve(1 + bytes.size());
    writeU8(static_cast<int>(bytes.size()));
  } else {
    reserve(3 + bytes.size());
    writeU8(255);
    writeU16(static_cast<int>(bytes.size()));
  }
  writeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Returns a copy of the written part only, not of the whole capacity. Calling it again gives the
// same bytes.
std::vector<uint8_t> PacketWriter::toBytes() {
  finished_ = true;
  return std::vector<uint8_t>(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(position_));
}

}  // namespace velmar
