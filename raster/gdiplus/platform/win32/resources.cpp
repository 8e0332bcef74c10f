// HINSTANCE resource modules: bitmaps kept by name or integer identifier,
// handed out by LoadBitmapA as new 32-bit copies.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "win32/bitmap_object.h"
#include "win32/bmp_file.h"

namespace qv::win32 {
namespace {

constexpr size_t kMaxNameBytes = 256;

// Upper case in Windows-1252 (the ANSI code page), so that names compare as
// Win32 compares them: ASCII, the Latin-1 letters and the four pairs of the
// 0x80-0x9F block.
char upper1252(char c) {
  const uint8_t b = uint8_t(c);
  if (b >= 'a' && b <= 'z') return char(b - 0x20);
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return char(b - 0x20);
  switch (b) {
    case 0x9A:
      return char(0x8A);
    case 0x9C:
      return char(0x8C);
    case 0x9E:
      return char(0x8E);
    case 0xFF:
      return char(0x9F);
    default:
      return c;
  }
}

// A resource name: an integer identifier (MAKEINTRESOURCE, or "#123" as
// Win32 also reads it) or a string kept in upper case.
struct ResourceName {
  WORD id = 0;
  std::string text;

  // False for a null, empty, overlong or zero-identifier name.
  bool parse(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
      id = WORD(reinterpret_cast<ULONG_PTR>(name));
      return id != 0;
    }
    const size_t n = strnlen(name, kMaxNameBytes + 1);
    if (n == 0 || n > kMaxNameBytes) return false;
    if (name[0] == '#' && n > 1) {
      uint32_t v = 0;
      size_t i = 1;
      for (; i < n && name[i] >= '0' && name[i] <= '9' && v <= 0xFFFF; ++i) v = v * 10 + uint32_t(name[i] - '0');
      if (i == n && v > 0 && v <= 0xFFFF) {
        id = WORD(v);
        return true;
      }
    }
    try {
      text.assign(name, n);
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (char& c : text) c = upper1252(c);
    return true;
  }
  bool operator==(const ResourceName& o) const { return id == o.id && text == o.text; }
};

struct Resource {
  ResourceName name;
  std::unique_ptr<Bitmap> pixels;  // 32-bit, top-down, not in the handle table
};

class Module : public Object {
 public:
  Module() : Object(Kind::Module) {}
  static bool accepts(Kind k) { return k == Kind::Module; }

  std::vector<Resource> resources;

  const Bitmap* find(const ResourceName& name) const {
    for (const Resource& r : resources)
      if (r.name == name) return r.pixels.get();
    return nullptr;
  }
  // Adds or replaces; false when out of memory.
  bool put(ResourceName&& name, std::unique_ptr<Bitmap> pixels) {
    for (Resource& r : resources) {
      if (r.name == name) {
        r.pixels = std::move(pixels);
        return true;
      }
    }
    try {
      resources.push_back(Resource{std::move(name), std::move(pixels)});
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
};

std::unique_ptr<Bitmap> copy32(const Bitmap& src) {
  auto b = newBitmap(src.width, src.height, 32, 4);
  if (b) copyToBgra32(src, b->top, b->stride);
  return b;
}

BOOL addResource(HINSTANCE module, LPCSTR name, std::unique_ptr<Bitmap> pixels) {
  Module* m = lookup<Module>(module);
  ResourceName key;
  if (!m || !pixels || !key.parse(name)) return FALSE;
  return m->put(std::move(key), std::move(pixels)) ? TRUE : FALSE;
}

}  // namespace
}  // namespace qv::win32

using qv::win32::Module;

extern "C" {

HINSTANCE WINAPI QVCreateResourceModule(void) {
  std::unique_ptr<Module> m(new (std::nothrow) Module);
  if (!m) return nullptr;
  return qv::toHandle<HINSTANCE, Module>(qv::handles::add(std::move(m)));
}

BOOL WINAPI QVDestroyResourceModule(HINSTANCE module) {
  if (!qv::lookup<Module>(module)) return FALSE;
  return qv::handles::take(reinterpret_cast<qv::Handle>(module)) ? TRUE : FALSE;
}

BOOL WINAPI QVAddBitmapResource(HINSTANCE module, LPCSTR name, HBITMAP bitmap) {
  const qv::win32::Bitmap* b = qv::lookup<qv::win32::Bitmap>(bitmap);
  if (!b || !qv::lookup<Module>(module)) return FALSE;
  return qv::win32::addResource(module, name, qv::win32::copy32(*b));
}

BOOL WINAPI QVAddBitmapResourceFromFile(HINSTANCE module, LPCSTR name, const char* path) {
  if (!qv::lookup<Module>(module)) return FALSE;
  return qv::win32::addResource(module, name, qv::win32::readBmpFile(path));
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
  const Module* m = qv::lookup<Module>(hInstance);
  if (hInstance && !m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  qv::win32::ResourceName key;
  const qv::win32::Bitmap* pixels = m && key.parse(lpBitmapName) ? m->find(key) : nullptr;
  if (!pixels) {
    // No system bitmaps here: a null module finds nothing either.
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HBITMAP copy = qv::win32::addBitmap(qv::win32::copy32(*pixels));
  if (!copy) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return copy;
}

}  // extern "C"
