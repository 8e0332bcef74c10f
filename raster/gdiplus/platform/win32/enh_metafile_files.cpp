// HENHMETAFILE from bytes in memory (SetEnhMetaFileBits) or from a file
// (GetEnhMetaFileA/W). The bytes must start with an enhanced-metafile
// header; the player checks the rest when the picture is drawn.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/utf8_name.h"
#include "win32/win32_internal.h"

namespace {

// Files larger than this are not read.
constexpr long kMaxFileBytes = 256L << 20;

// The length test has to come first: the copies below read as far as byte 44, and an empty vector
// may pass a null pointer with n equal to 0. Both fields go through memcpy, so the buffer needs no
// alignment.
bool looksLikeEmf(const uint8_t* p, size_t n) {
  if (n < 88) return false;
  uint32_t type, signature;
  std::memcpy(&type, p, 4);
  std::memcpy(&signature, p + 40, 4);
  return type == 1 && signature == 0x464D4520;
}

// Both entry paths end here. It takes the vector by value, so callers move their bytes in and the
// picture owns them without a second copy.
HENHMETAFILE fromBytes(std::vector<uint8_t> bytes) {
  if (!looksLikeEmf(bytes.data(), bytes.size())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HENHMETAFILE h = qv::win32::createEnhMetafile(std::move(bytes));
  if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return h;
}

// A name that is empty or cannot be opened gives error 2. Failures after the open, including a
// failed allocation, give ERROR_INVALID_PARAMETER.
HENHMETAFILE fromFile(const std::string& name) {
  std::FILE* f = name.empty() ? nullptr : std::fopen(name.c_str(), "rb");
  if (!f) {
    SetLastError(2);  // ERROR_FILE_NOT_FOUND
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  // The range test must precede the cast to size_t below, where a size of -1 from a failed ftell
  // would become huge. Size 0 passes here and is refused later by looksLikeEmf.
  ok = ok && size >= 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    try {
      bytes.resize(size_t(size));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  // A short read counts as failure, so a partly filled buffer never goes on to fromBytes. Both
  // outcomes reach the fclose below.
  ok = ok && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  std::fclose(f);
  if (!ok) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return fromBytes(std::move(bytes));
}

}  // namespace

extern "C" {

HENHMETAFILE WINAPI SetEnhMetaFileBits(UINT nSize, const BYTE* pb) {
  if (!pb) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  try {
    // The bytes are copied, so the caller keeps its buffer. The catch is for this copy;
    // createEnhMetafile turns its own bad_alloc into null.
    return fromBytes(std::vector<uint8_t>(pb, pb + nSize));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

HENHMETAFILE WINAPI GetEnhMetaFileA(LPCSTR lpName) {
  if (!lpName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return fromFile(lpName);
}

HENHMETAFILE WINAPI GetEnhMetaFileW(LPCWSTR lpName) {
  if (!lpName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string name;
  if (!qv::utf8FromUtf16Name(lpName, &name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return fromFile(name);
}

}  // extern "C"
