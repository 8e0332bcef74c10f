// fontconfig parses its configuration once per process and keeps a few
// hundred bytes of it unreachable for good. The leak checker ignores
// allocations made inside that library only; ours stay checked.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
