#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// Little-endian writer of message fields into a buffer of fixed capacity.
// One writer builds one message; toBytes finishes it.
class PacketWriter {
 public:
  static constexpr size_t kDefaultCapacity = 9000;
  // Longest short string: a length byte of 255 would read as the escape of
  // the long form.
  static constexpr size_t kMaxShortStringBytes = 254;
  static constexpr size_t kMaxLongStringBytes = 65535;

  PacketWriter();
  explicit PacketWriter(size_t capacity);

  void writeU8(int value);
  void writeU16(int value);
  void writeI32(int32_t value);
  void writeBytes(const uint8_t* bytes, size_t n);
  void writeBytes(const std::vector<uint8_t>& bytes);
  // The low 8 bits of the first one or two values (a tile's x, y).
  void writeBytePair(std::initializer_list<int> values);
  // One length byte, then the UTF-8 bytes, cut at a character boundary to
  // at most 254 bytes. No text writes the single byte 0.
  void writeString(std::string_view text);
  void writeString(const std::string& text) { writeString(std::string_view(text)); }
  // nullptr is no text.
  void writeString(const char* text);
  void writeString(const std::optional<std::string>& text);
  // The reader's length form: n <= 254 as one byte, else 255 and a u16.
  // Texts over 65535 bytes throw BufferOverflowError. No text counts as empty.
  void writeLongString(std::string_view text);
  void writeLongString(const std::string& text) { writeLongString(std::string_view(text)); }
  void writeLongString(const char* text);
  void writeLongString(const std::optional<std::string>& text);

  // The bytes written so far; the writer takes no further field.
  std::vector<uint8_t> toBytes();

  size_t size() const { return position_; }
  size_t capacity() const { return buffer_.size(); }

  // The longest prefix of text of at most maxBytes that ends on a UTF-8
  // character boundary.
  static std::string_view cutUtf8(std::string_view text, size_t maxBytes);

 private:
  void reserve(size_t n);

  std::vector<uint8_t> buffer_;
  size_t position_ = 0;
  bool finished_ = false;
};

}  // namespace velmar
