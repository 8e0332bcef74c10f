// qvmap's command line.
#pragma once

#include <string>

namespace qvmap {

struct Options {
  std::string output;  // the picture's path
  int width = 1024;    // --size WxH
  int height = 768;
  int dpi = 96;           // --dpi N: the DC's resolution, recorded in the picture
  bool antiAlias = true;  // --no-antialias clears it
  std::string emf;        // --emf FILE: also record the map as an enhanced metafile
  int emfType = 5;        // --emf-type emf|emfplus|dual (EmfTypeEmfPlusDual)
  bool help = false;
  bool version = false;
};

constexpr int kMaxSide = 16384;
constexpr int kMaxDpi = 4800;

// Parses argv; false with `error` set for bad usage.
bool parseOptions(int argc, char** argv, Options* options, std::string* error);

// The text --help prints.
const char* usageText();

}  // namespace qvmap
