// What qvemf reads of a metafile by itself: its bytes, its records by type
// (walked with every size checked), their names, and the file with its
// EMF+ comments taken out (the GDI picture of a dual file).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qvemf {

// Files larger than this are refused.
constexpr size_t kMaxFileBytes = size_t(256) << 20;

bool readFile(const std::string& path, std::vector<uint8_t>* out, std::string* error);

// Records by type, EMF+ records (0x4001 and up) counted inside their
// comments; false when the file breaks off before EMR_EOF.
bool countRecords(const std::vector<uint8_t>& bytes, std::map<uint32_t, uint32_t>* counts);

std::string recordName(uint32_t type);

// The file without its EMF+ comments, nBytes and nRecords following.
std::vector<uint8_t> withoutPlusRecords(const std::vector<uint8_t>& bytes);

}  // namespace qvemf
