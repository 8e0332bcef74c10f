// HENHMETAFILE: the bytes of a finished recording, read back with
// GetEnhMetaFileBits and freed with DeleteEnhMetaFile.
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "common/handle_table.h"
#include "win32/win32_internal.h"

namespace qv::win32 {

namespace {

struct EnhMetafile final : Object {
  explicit EnhMetafile(std::vector<uint8_t> b) : Object(Kind::EnhMetafile), bytes(std::move(b)) {}
  static bool accepts(Kind k) { return k == Kind::EnhMetafile; }
  std::vector<uint8_t> bytes;
};

}  // namespace

// The handle table takes ownership of the new object. A bad_alloc becomes null here and no last
// error is set, which is left to the caller.
HENHMETAFILE createEnhMetafile(std::vector<uint8_t> bytes) {
  try {
    return reinterpret_cast<HENHMETAFILE>(handles::add(std::make_unique<EnhMetafile>(std::move(bytes))));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace qv::win32

using qv::win32::EnhMetafile;

extern "C" {

// Meant to be called twice, first with a null lpData for the size. For a 100-byte picture, null
// gives 100 whatever nSize is, nSize 99 gives 0 and copies nothing, and nSize 200 copies and
// returns 100.
UINT WINAPI GetEnhMetaFileBits(HENHMETAFILE hEMF, UINT nSize, LPBYTE lpData) {
  const EnhMetafile* m = qv::lookup<EnhMetafile>(hEMF);
  if (!m || m->bytes.size() > UINT32_MAX) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  UINT size = UINT(m->bytes.size());
  if (!lpData) return size;
  if (nSize < size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpData, m->bytes.data(), size);
  return size;
}

BOOL WINAPI DeleteEnhMetaFile(HENHMETAFILE hmf) {
  // The kind is checked before take, which is given only the bare handle; otherwise a region or
  // bitmap handle could be removed through this call.
  if (!qv::lookup<EnhMetafile>(hmf)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return qv::handles::take(reinterpret_cast<qv::Handle>(hmf)) ? TRUE : FALSE;
}

}  // extern "C"
