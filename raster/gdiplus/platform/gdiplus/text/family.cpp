// Resolving family names through fontconfig.
#include "gdiplus/text/family.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>

namespace qv::text {

namespace {

std::string toUtf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string fromAscii(const std::string& s) {
  // Family names of the installed faces; anything beyond ASCII is kept as
  // Latin-1 units, which is enough for a name read back by the caller.
  return std::u16string(s.begin(), s.end());
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Families that are installed under another name with the same metrics.
bool isSubstitute(const std::string& requested, const std::string& matched) {
  static const char* const kPairs[][2] = {
      {"arial", "liberation sans"},  {"helvetica", "liberation sans"},   {"times new roman", "liberation serif"},
      {"times", "liberation serif"}, {"courier new", "liberation mono"}, {"courier", "liberation mono"},
  };
  for (const auto& p : kPairs)
    if (requested == p[0] && matched == p[1]) return true;
  return false;
}

struct Match {
  std::string family, file;
  int index = 0;
};

bool fcMatch(const std::string& family, int weight, int slant, Match* out) {
  if (!FcInit()) return false;
  FcPattern* pat = FcPatternCreate();
  if (!pat) return false;
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, weight);
  FcPatternAddInteger(pat, FC_SLANT, slant);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult r = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, pat, &r);
  FcPatternDestroy(pat);
  if (!m) return false;
  FcChar8* fam = nullptr;
  FcChar8* file = nullptr;
  bool ok = FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch &&
            FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch;
  if (ok) {
    out->family = reinterpret_cast<const char*>(fam);
    out->file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(m, FC_INDEX, 0, &out->index) != FcResultMatch) out->index = 0;
  }
  FcPatternDestroy(m);
  return ok;
}

// The faces of a matched family; a style the family lacks reuses the
// regular face with the difference synthesised.
std::unique_ptr<FamilyData> build(const Match& regular) {
  const Face* base = faceOf(regular.file, regular.index);
  if (!base) return nullptr;
  auto fam = std::make_unique<FamilyData>();
  fam->name = fromAscii(regular.family);
  for (int s = 0; s < 4; ++s) {
    bool wantBold = (s & 1) != 0, wantItalic = (s & 2) != 0;
    StyledFace sf{base, wantBold, wantItalic};
    Match m;
    if (s != 0 &&
        fcMatch(regular.family, wantBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR,
                wantItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN, &m) &&
        lower(m.family) == lower(regular.family)) {
      // The face's own style flags decide: fontconfig's answer may echo
      // the weight asked for rather than the face's.
      const Face* f = faceOf(m.file, m.index);
      bool isBold = f && f->bold, isItalic = f && f->italic;
      if (f && isBold == wantBold && isItalic == wantItalic)
        sf = StyledFace{f, false, false};
      else if (f && isBold == wantBold && !isItalic)
        sf = StyledFace{f, false, wantItalic};
      else if (f && isItalic == wantItalic && !isBold)
        sf = StyledFace{f, wantBold, false};
    }
    fam->styles[s] = sf;
  }
  return fam;
}

const FamilyData* resolve(const std::string& requested, const std::string& key, bool acceptAny) {
  // Keyed by the lower-case request; bounded so that a caller trying many
  // names cannot grow it without end (beyond the bound nothing is kept
  // for failed names, and found families are shared by their match).
  // Never destroyed: font objects left alive at exit, and text drawn from
  // a static destructor, hold plain pointers into them.
  static auto& byRequest = *new std::map<std::string, const FamilyData*>;
  static auto& byFamily = *new std::map<std::string, std::unique_ptr<FamilyData>>;
  constexpr size_t kMaxRequests = 1024;
  auto it = byRequest.find(key);
  if (it != byRequest.end()) return it->second;
  const FamilyData* result = nullptr;
  Match m;
  if (fcMatch(requested, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, &m)) {
    std::string got = lower(m.family);
    std::string want = lower(requested);
    if (acceptAny || got == want || isSubstitute(want, got)) {
      auto f = byFamily.find(got);
      if (f == byFamily.end()) f = byFamily.emplace(got, build(m)).first;
      result = f->second.get();
    }
  }
  if (byRequest.size() < kMaxRequests) byRequest.emplace(key, result);
  return result;
}

}  // namespace

const FamilyData* findFamily(const std::u16string& name) {
  if (name.empty()) return nullptr;
  std::lock_guard<std::mutex> lock(textLock());
  std::string utf8 = toUtf8(name);
  return resolve(utf8, lower(utf8), false);
}

const FamilyData* genericFamily(Generic which) {
  static const char* const kNames[] = {"sans-serif", "serif", "monospace"};
  std::lock_guard<std::mutex> lock(textLock());
  // Stored under a key no caller's name can equal, so that "serif" asked
  // by name is still judged by the ordinary rule.
  return resolve(kNames[int(which)], std::string("\x01") + kNames[int(which)], true);
}

}  // namespace qv::text
