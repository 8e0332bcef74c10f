// The kinds of picture qvmap writes, chosen by the output name's extension.
// A new kind is one entry in the table in output_kind.cpp and one case in
// main.cpp's writer.
#pragma once

#include <string>

namespace qvmap {

enum class OutputKind { Png, Emf, Unknown };

struct OutputKindAnswer {
  OutputKind kind = OutputKind::Unknown;
  std::string refusal;  // why the name is refused, when kind is Unknown
};

OutputKindAnswer outputKindFor(const std::string& path);

}  // namespace qvmap
