// The libraries' boundary as a host meets it: exactly four global functions
// in the dynamic symbol table of libqvgdiplus.so, reachable by dlopen and
// dlsym, and a facade brought to life and ended through them; and
// libqvplatform.so exporting exactly what its installed headers declare,
// under its own version node.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exports/qvgdiplus.h"

namespace {

struct Symbol {
  std::string name;
  unsigned char bind;
  unsigned char type;
  std::string version;  // the version node defining it, empty when none
};

// The names of the version definitions (.gnu.version_d), by index.
std::vector<std::string> versionNames(const std::vector<char>& file, const std::vector<Elf64_Shdr>& sections) {
  auto fits = [&](uint64_t offset, uint64_t size) { return offset <= file.size() && size <= file.size() - offset; };
  std::vector<std::string> names;
  for (const Elf64_Shdr& sh : sections) {
    if (sh.sh_type != SHT_GNU_verdef || sh.sh_link >= sections.size() || !fits(sh.sh_offset, sh.sh_size)) continue;
    const Elf64_Shdr& strtab = sections[sh.sh_link];
    if (!fits(strtab.sh_offset, strtab.sh_size)) break;
    uint64_t at = sh.sh_offset;
    for (uint64_t n = 0; n < sh.sh_info && fits(at, sizeof(Elf64_Verdef)); ++n) {
      Elf64_Verdef def;
      std::memcpy(&def, file.data() + at, sizeof def);
      if (def.vd_cnt > 0 && fits(at + def.vd_aux, sizeof(Elf64_Verdaux))) {
        Elf64_Verdaux aux;
        std::memcpy(&aux, file.data() + at + def.vd_aux, sizeof aux);
        if (aux.vda_name < strtab.sh_size) {
          const char* name = file.data() + strtab.sh_offset + aux.vda_name;
          if (names.size() <= def.vd_ndx) names.resize(def.vd_ndx + 1u);
          names[def.vd_ndx] = std::string(name, strnlen(name, strtab.sh_size - aux.vda_name));
        }
      }
      if (def.vd_next == 0) break;
      at += def.vd_next;
    }
  }
  return names;
}

// The defined symbols with default visibility in .dynsym, read with every
// offset bounded by the file's size. Empty on any inconsistency.
std::vector<Symbol> exportedSymbols(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto fits = [&](uint64_t offset, uint64_t size) { return offset <= file.size() && size <= file.size() - offset; };
  Elf64_Ehdr eh;
  if (!fits(0, sizeof eh)) return *error = "too short", std::vector<Symbol>{};
  std::memcpy(&eh, file.data(), sizeof eh);
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64)
    return *error = "not a 64-bit ELF file", std::vector<Symbol>{};
  if (eh.e_shentsize != sizeof(Elf64_Shdr) || !fits(eh.e_shoff, uint64_t(eh.e_shnum) * sizeof(Elf64_Shdr)))
    return *error = "bad section table", std::vector<Symbol>{};
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  std::memcpy(sections.data(), file.data() + eh.e_shoff, sections.size() * sizeof(Elf64_Shdr));

  const std::vector<std::string> versions = versionNames(file, sections);
  const Elf64_Shdr* versym = nullptr;
  for (const Elf64_Shdr& sh : sections)
    if (sh.sh_type == SHT_GNU_versym && fits(sh.sh_offset, sh.sh_size)) versym = &sh;

  std::vector<Symbol> out;
  bool found = false;
  for (const Elf64_Shdr& sh : sections) {
    if (sh.sh_type != SHT_DYNSYM) continue;
    found = true;
    if (sh.sh_link >= sections.size() || sh.sh_entsize != sizeof(Elf64_Sym) || !fits(sh.sh_offset, sh.sh_size))
      return *error = "bad .dynsym", std::vector<Symbol>{};
    const Elf64_Shdr& strtab = sections[sh.sh_link];
    if (!fits(strtab.sh_offset, strtab.sh_size)) return *error = "bad string table", std::vector<Symbol>{};
    const char* names = file.data() + strtab.sh_offset;
    for (uint64_t i = 0; i < sh.sh_size / sizeof(Elf64_Sym); ++i) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + sh.sh_offset + i * sizeof sym, sizeof sym);
      if (sym.st_shndx == SHN_UNDEF || sym.st_shndx == SHN_ABS || sym.st_name >= strtab.sh_size) continue;
      if (ELF64_ST_VISIBILITY(sym.st_other) != STV_DEFAULT) continue;
      const unsigned char bind = ELF64_ST_BIND(sym.st_info);
      if (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE) continue;
      const char* name = names + sym.st_name;
      std::string version;
      if (versym && (i + 1) * sizeof(Elf64_Half) <= versym->sh_size) {
        Elf64_Half index;
        std::memcpy(&index, file.data() + versym->sh_offset + i * sizeof index, sizeof index);
        index &= 0x7fff;
        if (index < versions.size()) version = versions[index];
      }
      out.push_back({std::string(name, strnlen(name, strtab.sh_size - sym.st_name)), bind,
                     static_cast<unsigned char>(ELF64_ST_TYPE(sym.st_info)), version});
    }
  }
  if (!found) *error = "no .dynsym";
  return out;
}

TEST(ExportTable, ExactlyTheFourFunctionsAreExported) {
  std::string error;
  const std::vector<Symbol> symbols = exportedSymbols(QV_LIBRARY_PATH, &error);
  ASSERT_TRUE(error.empty()) << error << " in " << QV_LIBRARY_PATH;
  std::set<std::string> names;
  for (const Symbol& s : symbols) {
    names.insert(s.name);
    EXPECT_EQ(s.bind, STB_GLOBAL) << s.name;
    EXPECT_EQ(s.type, STT_FUNC) << s.name;
  }
  const std::set<std::string> expected = {"CreateGdiPlus", "DestroyGdiPlus", "CreateGdiPlusCache",
                                          "DestroyGdiPlusCache"};
  EXPECT_EQ(names, expected);
  for (const Symbol& s : symbols) EXPECT_EQ(s.version, "QVGDIPLUS_0") << s.name;
}

// The functions the installed platform headers mark for export.
std::set<std::string> declaredInHeaders(const std::string& list, std::string* error) {
  std::set<std::string> names;
  const std::regex declaration(R"((?:^|\n)QV_(GDIP|WIN32)_API\s+[^;{}()]*?\b([A-Za-z_]\w*)\s*\()");
  std::istringstream paths(list);
  std::string path;
  while (std::getline(paths, path, '|')) {
    std::ifstream in(path);
    if (!in) return *error = "cannot read " + path, std::set<std::string>{};
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
      names.insert((*it)[2].str());
  }
  return names;
}

TEST(ExportTable, PlatformExportsWhatItsHeadersDeclareUnderItsOwnVersion) {
  std::string error;
  const std::vector<Symbol> symbols = exportedSymbols(QV_PLATFORM_PATH, &error);
  ASSERT_TRUE(error.empty()) << error << " in " << QV_PLATFORM_PATH;
  const std::set<std::string> declared = declaredInHeaders(QV_PLATFORM_HEADERS, &error);
  ASSERT_TRUE(error.empty()) << error;
  // A sample of each kind, so that a broken header scan cannot pass.
  for (const char* name : {"GdiplusStartup", "GdipCreateFromHDC", "GdipDrawString", "CreateDIBSection",
                           "MultiByteToWideChar", "QVSetDCResolution", "QVAddBitmapResource"})
    EXPECT_EQ(declared.count(name), 1u) << name;

  std::set<std::string> exported;
  for (const Symbol& s : symbols) {
    exported.insert(s.name);
    EXPECT_EQ(s.version, "QVPLATFORM_0") << s.name;
    EXPECT_EQ(s.type, STT_FUNC) << s.name;
  }
  for (const std::string& name : exported) EXPECT_EQ(declared.count(name), 1u) << name << " is not declared";
  for (const std::string& name : declared) EXPECT_EQ(exported.count(name), 1u) << name << " is not exported";
  // The test switches stay inside.
  for (const char* name : {"QVGdipFailNthAllocation", "QVGdipGetStartupState", "QVGdipLiveObjectCount"})
    EXPECT_EQ(exported.count(name), 0u) << name;
}

// Code ported from the published headers calls Gdiplus::DllExports::GdipXxx:
// every flat function must be named there.
TEST(ExportTable, EveryFlatFunctionIsInDllExports) {
  std::string error;
  const std::set<std::string> declared = declaredInHeaders(QV_PLATFORM_HEADERS, &error);
  ASSERT_TRUE(error.empty()) << error;
  std::set<std::string> reachable;
  std::istringstream paths(QV_PLATFORM_HEADERS);
  std::string path;
  const std::regex usingLine(R"(using ::(Gdip\w*);)");
  while (std::getline(paths, path, '|')) {
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), usingLine), end; it != end; ++it)
      reachable.insert((*it)[1].str());
  }
  EXPECT_EQ(reachable.count("GdipCreateFromHDC"), 1u);
  for (const std::string& name : declared)
    if (name.rfind("Gdip", 0) == 0) {
      EXPECT_EQ(reachable.count(name), 1u) << name;
    }
}

// The answer of a flat call made by this executable's own initialisation,
// which runs after libqvgdiplus (linked in) was loaded and its entry had run.
GpStatus pathStatus() {
  GpPath* path = nullptr;
  const GpStatus status = GdipCreatePath(Gdiplus::FillModeAlternate, &path);
  if (path) GdipDeletePath(path);
  return status;
}
const GpStatus g_statusAtLoad = pathStatus();

TEST(LibraryEntry, LoadingStartsNothing) { EXPECT_EQ(g_statusAtLoad, Gdiplus::GdiplusNotInitialized); }

TEST(ExportTable, DlopenAndDlsymBringAFacadeToLife) {
  void* library = dlopen(QV_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Create = QVGdiPlus* (*)();
  using Destroy = bool (*)(QVGdiPlus*);
  auto create = reinterpret_cast<Create>(dlsym(library, "CreateGdiPlus"));
  auto destroy = reinterpret_cast<Destroy>(dlsym(library, "DestroyGdiPlus"));
  ASSERT_NE(create, nullptr);
  ASSERT_NE(destroy, nullptr);
  // Internal names stay inside the library.
  EXPECT_EQ(dlsym(library, "_ZN13QVGdiPlusImpl17FailNthAllocationEi"), nullptr);

  QVGdiPlus* facade = create();
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(pathStatus(), Gdiplus::Ok);  // the facade started the platform

  // The host reaches operations by their table entry: the destructor's two
  // entries, then operation n at entry n + 1.
  void** table = *reinterpret_cast<void***>(facade);
  using GetFlag = bool (*)(QVGdiPlus*);
  using SetFlag = void (*)(QVGdiPlus*, BYTE);
  EXPECT_TRUE(reinterpret_cast<GetFlag>(table[1 + 63])(facade));
  reinterpret_cast<SetFlag>(table[1 + 64])(facade, 0);
  EXPECT_FALSE(facade->GetFillAntiAlias());

  EXPECT_FALSE(destroy(nullptr));
  EXPECT_TRUE(destroy(facade));
  EXPECT_EQ(pathStatus(), Gdiplus::GdiplusNotInitialized);  // and the last one stopped it
  dlclose(library);
}

}  // namespace
