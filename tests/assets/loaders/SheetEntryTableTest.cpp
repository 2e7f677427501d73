/*
 * Holds the numbers SheetEntryTable reads from an entry's attributes against those PackDefinitions
 * reads from the same text. Each text goes through a general reader, which yields the values or an
 * error message, and then into a document with a single entry. tableOf renders that document in
 * the same form, so one string comparison covers both success and failure.
 */
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "assets/PackDefinitionError.h"
#include "assets/PackDefinitions.h"
#include "assets/PackDocument.h"
#include "assets/SheetEntryTable.h"

namespace velmar::test {
namespace {

// An exception_ptr can be inspected only by rethrowing it. It must not be null, so tableOf calls
// this only once a failure is set.
std::string messageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

// What reading the text with the general number readers gives: the value
// as text, or the error's message.
std::string generalInt(const std::string& text) {
  try {
    return std::to_string(PackDefinitions::parseInt(text));
  } catch (const PackDefinitionError& e) {
    return e.what();
  }
}

std::string generalPair(const std::string& text) {
  try {
    // The array length asks for two values, so "3,4,5" comes back as "3,4".
    int out[2];
    PackDefinitions::parseInts(text, out);
    return std::to_string(out[0]) + "," + std::to_string(out[1]);
  } catch (const PackDefinitionError& e) {
    return e.what();
  }
}

std::string tableOf(const std::string& entry) {
  PackDocument document("<pack><images><texture file=\"a.png\">" + entry + "</texture></images></pack>");
  const SheetEntryTable& table = document.sheetEntries();
  // A failure is looked at first, so its message is what gets compared even if entries were read
  // before it.
  if (table.failure()) return messageOf(table.failure()->error);
  if (table.entries().size() != 1) return "entries: " + std::to_string(table.entries().size());
  const SheetEntryTable::Entry& e = table.entries()[0];
  return std::to_string(e.id) + " " + std::to_string(e.width) + "," + std::to_string(e.height) + " " +
         std::to_string(e.x) + "," + std::to_string(e.y) + " " + std::to_string(e.offsetX) + "," +
         std::to_string(e.offsetY);
}

// The table reads the numbers of an entry with a quick path of its own; every
// text must give exactly what the general readers give, values and errors.
TEST(SheetEntryTableTest, NumbersReadAsTheGeneralReadersReadThem) {
  // The long values catch a digit loop that does not check its range: 4294967297 is 2^32 + 1 and
  // would wrap to 1. Leading zeros make a text long while its value stays small.
  const std::vector<std::string> ints = {"0",          "7",          "-7",          "+7",          "007",
                                         "-0",         "999999999",  "1000000000",  "2147483647",  "2147483648",
                                         "-2147483648", "-2147483649", "99999999999", "",            "-",
                                         "+",          " 5",         "5 ",          "5x",          "1,2",
                                         "0x10",       "--1",        "1-",          "0000000001",  "-0000000001",
                                         "4294967297", "123456789012345678901234567890"};
  const std::vector<std::string> pairs = {"16,16",       "0,0",        "-3,4",        "3,-4",      "+3,+4",
                                          "3,4,5",       "3,4,x",      "3,4,",        "3,4,,",     "3",
                                          "3,",          ",4",         "",            "3;4",       "3, 4",
                                          "3 ,4",        "999999999,1", "1234567890,1", "1,2147483648", "1,-2147483648",
                                          "1,-",         "a,b"};
  for (const std::string& id : ints) {
    std::string general = generalInt(id);
    // Values hold only digits and a minus sign while error messages contain letters, which tells
    // the two apart. "007" is expected as 7, since the value was converted back to text.
    std::string expected = general.find_first_not_of("-0123456789") == std::string::npos
                               ? general + " 16,16 0,0 0,0"
                               : general;
    EXPECT_EQ(tableOf("<t id=\"" + id + "\" s=\"16,16\" p=\"0,0\"/>"), expected) << "id " << id;
  }
  // Each pair is tried as size, position and offset in turn, with the other attributes valid, so
  // any error must come from the pair under test.
  for (const std::string& pair : pairs) {
    std::string general = generalPair(pair);
    bool read = general.find_first_not_of("-0123456789,") == std::string::npos;
    EXPECT_EQ(tableOf("<t id=\"1\" s=\"" + pair + "\" p=\"0,0\"/>"), read ? "1 " + general + " 0,0 0,0" : general)
        << "size " << pair;
    EXPECT_EQ(tableOf("<t id=\"1\" s=\"2,2\" p=\"" + pair + "\"/>"), read ? "1 2,2 " + general + " 0,0" : general)
        << "position " << pair;
    // An empty offset is not the same as a missing one: the empty text must fail as it does in the
    // general reader, while the entries above without an o give 0,0.
    EXPECT_EQ(tableOf("<t id=\"1\" s=\"2,2\" p=\"0,0\" o=\"" + pair + "\"/>"), read ? "1 2,2 0,0 " + general : general)
        << "offset " << pair;
  }
}

}  // namespace
}  // namespace velmar::test
