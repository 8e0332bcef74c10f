/*
 * Picks the output format by looking up the path's lowercased extension in one table, which also
 * supplies the list of accepted extensions in a refusal.
 */
#include "output_kind.h"

#include <cctype>

namespace qvmap {

namespace {

struct KindEntry {
  const char* extension;  // lower case, with the dot
  OutputKind kind;
};
constexpr KindEntry kKinds[] = {{".png", OutputKind::Png}, {".emf", OutputKind::Emf}};

std::string lowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory, so "out.d/map" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string ext = path.substr(dot);
  // tolower is undefined for negative char values, hence the cast.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

OutputKindAnswer outputKindFor(const std::string& path) {
  OutputKindAnswer answer;
  const std::string ext = lowerExtension(path);
  for (const KindEntry& e : kKinds)
    if (ext == e.extension) {
      answer.kind = e.kind;
      return answer;
    }
  std::string known;
  // Builds ".png, .emf", with no comma before the first.
  for (const KindEntry& e : kKinds) known += std::string(known.empty() ? "" : ", ") + e.extension;
  answer.refusal = ext.empty() ? "the name has no extension (use " + known + ")"
                               : "unknown output kind " + ext + " (use " + known + ")";
  return answer;
}

}  // namespace qvmap
