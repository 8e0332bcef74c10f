/*
 * Turns the command line into an Options record in one pass over the arguments. Each option stores
 * its value at once, and the first bad argument ends the parse with false and a message in the
 * error string, leaving earlier values stored. Rules that involve several arguments, such as -o
 * against OUTDIR, wait until the loop has ended, so the order of arguments does not matter to
 * them.
 */
#include "options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "map_metafile.h"

namespace qvmap {

namespace {

// A whole decimal number in [1, max].
bool parsePositive(const char* text, int max, int* value) {
  // strtol accepts a leading sign, so "+96" has to be refused here.
  if (!text || !*text || *text == '-' || *text == '+') return false;
  // strtol sets errno only on failure, so a value left by an earlier call would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // This catches overflow, trailing text as in "96x", and values out of range, all before the
  // narrowing to int. On failure the caller's value is untouched.
  if (errno != 0 || *end != '\0' || v < 1 || v > max) return false;
  *value = int(v);
  return true;
}

bool parseSize(const std::string& text, int* width, int* height) {
  // The split is at the first x: "800x600" gives 800 and 600, while "1x2x3" fails because "2x3" is
  // not a number. When only the height is bad, the width has already been written.
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parsePositive(text.substr(0, x).c_str(), kMaxSide, width) &&
         parsePositive(text.substr(x + 1).c_str(), kMaxSide, height);
}

}  // namespace

// The metafile kinds listed here repeat the names in emfTypeFromName and must be kept in step with
// them by hand.
const char* usageText() {
  return "usage: qvmap [options] -o FILE.png\n"
         "       qvmap [options] OUTDIR          (writes OUTDIR/map.png)\n"
         "Renders the sample map through the drawing facade.\n"
         "  -o FILE          the picture to write; its extension picks the kind (.png, .emf)\n"
         "  --emf FILE       also record the map as an enhanced metafile\n"
         "  --emf-type T     the metafile's kind: emf, emfplus or dual (default dual)\n"
         "  --size WxH       picture size in pixels (default 1024x768); the map is scaled to it\n"
         "  --dpi N          resolution of the drawing DC (default 96); text grows with it\n"
         "  --no-antialias   draw shapes and text without anti-aliasing\n"
         "  --version        print the version and exit\n"
         "  --help           print this text and exit\n";
}

bool parseOptions(int argc, char** argv, Options* options, std::string* error) {
  std::string directory;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Taking a value advances the loop's own index, so the loop does not read it again as an
    // option. The next argument is taken even if it starts with a dash.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 < argc) return argv[++i];
      *error = std::string(name) + " needs a value";
      return nullptr;
    };
    if (arg == "--help" || arg == "-h") {
      options->help = true;
    } else if (arg == "--version") {
      options->version = true;
    } else if (arg == "--no-antialias") {
      options->antiAlias = false;
    } else if (arg == "-o") {
      const char* v = value("-o");
      if (!v) return false;
      // The comma operator stores the message and then returns false; the other error exits use
      // the same form.
      if (!*v) return *error = "-o needs a file name", false;
      options->output = v;
    } else if (arg == "--emf") {
      const char* v = value("--emf");
      if (!v) return false;
      if (!*v) return *error = "--emf needs a file name", false;
      options->emf = v;
    } else if (arg == "--emf-type") {
      const char* v = value("--emf-type");
      if (!v) return false;
      if (!emfTypeFromName(v, &options->emfType))
        return *error = "bad --emf-type '" + std::string(v) + "' (emf, emfplus or dual)", false;
    } else if (arg == "--size") {
      const char* v = value("--size");
      if (!v) return false;
      if (!parseSize(v, &options->width, &options->height))
        return *error = "bad --size '" + std::string(v) + "' (WxH, each 1 to " + std::to_string(kMaxSide) + ")", false;
    } else if (arg == "--dpi") {
      const char* v = value("--dpi");
      if (!v) return false;
      if (!parsePositive(v, kMaxDpi, &options->dpi))
        return *error = "bad --dpi '" + std::string(v) + "' (1 to " + std::to_string(kMaxDpi) + ")", false;
    } else if (!arg.empty() && arg[0] == '-') {
      // A lone "-" ends here as well.
      return *error = "unknown option " + arg, false;
    } else if (directory.empty() && !arg.empty()) {
      directory = arg;
    } else {
      // Reached by a second directory and by an empty argument.
      return *error = "unexpected argument '" + arg + "'", false;
    }
  }
  // Help and version need no output file, so they skip the checks below. A bad argument anywhere
  // on the line has already failed by now, even after --help.
  if (options->help || options->version) return true;
  if (!directory.empty() && !options->output.empty()) return *error = "give -o FILE or OUTDIR, not both", false;
  // OUTDIR "out" becomes "out/map.png", so callers need only look at the output field.
  if (!directory.empty()) options->output = directory + "/map.png";
  if (options->output.empty()) return *error = "no output given", false;
  return true;
}

}  // namespace qvmap
