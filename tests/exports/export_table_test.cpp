// The library's boundary as a host meets it: exactly four global functions
// in the dynamic symbol table of libqvgdiplus.so, reachable by dlopen and
// dlsym, and a facade brought to life and ended through them.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "exports/qvgdiplus.h"

namespace {

struct Symbol {
  std::string name;
  unsigned char bind;
  unsigned char type;
};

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
      if (sym.st_shndx == SHN_UNDEF || sym.st_name >= strtab.sh_size) continue;
      if (ELF64_ST_VISIBILITY(sym.st_other) != STV_DEFAULT) continue;
      const unsigned char bind = ELF64_ST_BIND(sym.st_info);
      if (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE) continue;
      const char* name = names + sym.st_name;
      out.push_back({std::string(name, strnlen(name, strtab.sh_size - sym.st_name)), bind,
                     static_cast<unsigned char>(ELF64_ST_TYPE(sym.st_info))});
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
}

// State recorded by this executable's own initialisation, which runs after
// libqvgdiplus (linked in) was loaded and its entry had run.
struct StateAtLoad {
  BOOL running = TRUE;
  LONG startups = -1;
  StateAtLoad() {
    ULONG_PTR token = 0;
    LONG shutdowns = 0;
    QVGdipGetStartupState(&running, &token, &startups, &shutdowns);
  }
};
const StateAtLoad g_stateAtLoad;

TEST(LibraryEntry, LoadingStartsNothing) {
  EXPECT_FALSE(g_stateAtLoad.running);
  EXPECT_EQ(g_stateAtLoad.startups, 0);
}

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
  BOOL running = FALSE;
  ULONG_PTR token = 0;
  LONG startups = 0, shutdowns = 0;
  QVGdipGetStartupState(&running, &token, &startups, &shutdowns);
  EXPECT_TRUE(running);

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
  QVGdipGetStartupState(&running, &token, &startups, &shutdowns);
  EXPECT_FALSE(running);
  EXPECT_EQ(startups, shutdowns);
  dlclose(library);
}

}  // namespace
