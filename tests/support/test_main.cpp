#include <gtest/gtest.h>

// fontconfig parses its configuration once per process, on the first
// family look-up, and keeps a few hundred bytes of it unreachable for good
// (inside libfontconfig, below FcInitLoadConfigAndFonts). The leak checker
// of the sanitizer build ignores allocations made inside that library only;
// ours stay checked.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
