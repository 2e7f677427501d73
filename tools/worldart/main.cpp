// velmar_worldart <data folder>: writes the local world's packs.
#include <iostream>

#include "WorldArtWriter.h"

// Turns the writer's outcome into an exit status: 0 when it returns, 1 when it throws a
// std::exception, 2 on wrong usage.
int main(int argc, char** argv) {
  // argc counts the program name too, so 2 means exactly one folder.
  if (argc != 2) {
    std::cerr << "usage: velmar_worldart <data folder>\n";
    return 2;
  }
  try {
    const auto written = velmar::worldart::WorldArtWriter::write(argv[1]);
    std::cout << "velmar_worldart: content " << written.version << " in " << argv[1] << "\n";
  } catch (const std::exception& failure) {
    std::cerr << "velmar_worldart: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
