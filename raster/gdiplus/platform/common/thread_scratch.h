// Per-thread scratch objects that stay usable while the thread ends. A plain
// thread_local object is destroyed when its thread ends, which for the main
// thread is before the static destructors of the process run: a host that
// draws from a static destructor would then reuse a destroyed object. Here
// the thread holds its object through a pointer (trivially destructible, so
// readable to the very end); the object is deleted when the thread ends, and
// a use after that makes a fresh one that is kept for the rest of the thread
// (for the main thread, the rest of the process).
#pragma once

namespace qv {

// The calling thread's T for the use named by Tag (any type, usually a local
// struct, so that two uses of one T never share an object). Throws what
// T's constructor throws, and bad_alloc.
template <class T, class Tag>
T& threadScratch() {
  static thread_local T* value = nullptr;
  static thread_local bool ended = false;
  if (value) return *value;
  value = new T();
  if (!ended) {
    struct Reaper {
      ~Reaper() {
        delete value;
        value = nullptr;
        ended = true;
      }
    };
    static thread_local Reaper reaper;
    (void)reaper;
  }
  return *value;
}

}  // namespace qv
