#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmar {

// Little-endian reader of message fields over a byte range it does not own.
// Every read past the end throws BufferUnderflowError (readText excepted).
// Texts come back as UTF-8.
class PacketReader {
 public:
  PacketReader(const uint8_t* data, size_t size, size_t offset = 0);
  PacketReader(const std::vector<uint8_t>& bytes, size_t offset = 0);

  int readU8();
  int readU16();
  // The same two bytes taken one at a time, low byte first.
  int readU16Bytes();
  int32_t readI32();
  int64_t readI64();
  // 24-bit RGB, highest byte first.
  int32_t readColor();
  // Column, or column + viewWidth * row when the row byte follows.
  int readViewIndex(int viewWidth, bool twoBytes);

  // Strict string: ISO-8859-1, throws when the announced length is not there.
  std::string readString();
  // Lenient text: UTF-8 (ISO-8859-1 when not valid UTF-8), cut short rather
  // than failing.
  std::string readText();

  std::vector<uint8_t> readBytes(size_t n);

  size_t remaining() const { return limit_ - position_; }
  size_t position() const { return position_; }
  size_t limit() const { return limit_; }

  // The text decoding of readText over exactly these bytes.
  static std::string decodeLenient(const uint8_t* bytes, size_t n);

 private:
  void require(size_t n) const;
  size_t readLength();

  const uint8_t* data_;
  size_t limit_;
  size_t position_;
};

}  // namespace velmar
