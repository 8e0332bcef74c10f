// ADD_FAILURE() << ... as the call-sequence fuzzers use it: the message is
// printed and the process aborts, so the fuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace qvfuzz {

class Failure {
 public:
  Failure(const char* file, int line) { text_ << file << ':' << line << ": "; }
  Failure(const Failure&) = delete;
  Failure& operator=(const Failure&) = delete;
  [[noreturn]] ~Failure() {
    std::fprintf(stderr, "%s\n", text_.str().c_str());
    std::abort();
  }
  template <class T>
  Failure& operator<<(const T& v) {
    text_ << v;
    return *this;
  }

 private:
  std::ostringstream text_;
};

}  // namespace qvfuzz

#define ADD_FAILURE() ::qvfuzz::Failure(__FILE__, __LINE__)
