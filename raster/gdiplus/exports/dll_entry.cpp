// The library's load-time entry. Loading does no work of its own: it only
// declines the per-thread attach and detach notices. The platform starts
// with the first facade, never here.
#include "windows.h"

// The linker's handle of this shared object; stands in for the module handle.
extern "C" void* __dso_handle __attribute__((visibility("hidden")));

namespace {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
  return TRUE;
}

__attribute__((constructor)) void libraryLoaded() {
  DllMain(reinterpret_cast<HINSTANCE>(&__dso_handle), DLL_PROCESS_ATTACH, nullptr);
}

}  // namespace
