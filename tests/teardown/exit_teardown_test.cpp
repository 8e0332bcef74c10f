// Hosts that exit without cleaning up, or that clean up from their own
// static destructors, must end with status 0 and without a sanitizer or
// valgrind report: exit-time teardown must not destroy platform state while
// objects left alive still depend on it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

struct Outcome {
  bool started = false;
  int status = -1;  // raw wait status
  std::string errors;
};

// Runs args (no shell) with the sanitizers told to report leaks and stop on
// the first finding, stderr captured.
Outcome runChild(const std::vector<std::string>& args) {
  Outcome out;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) && std::strncmp(*e, "UBSAN_OPTIONS=", 14) &&
        std::strncmp(*e, "LSAN_OPTIONS=", 13))
      env.emplace_back(*e);
  }
  env.emplace_back("ASAN_OPTIONS=detect_leaks=1:abort_on_error=1");
  env.emplace_back("UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1");
  env.emplace_back(std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + QV_LSAN_SUPPRESSIONS);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return out;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned == 0) {
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) out.errors.append(buf, size_t(n));
    out.started = waitpid(pid, &out.status, 0) == pid;
  }
  close(pipeFds[0]);
  return out;
}

bool cleanExit(const Outcome& o) {
  return o.started && WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0 &&
         o.errors.find("Sanitizer") == std::string::npos && o.errors.find("runtime error") == std::string::npos;
}

struct Case {
  const char* name;
  const char* linking;
  const char* program;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.linking << " " << c.name; }

// Each way of leaving, with each linking.
std::vector<Case> allCases() {
  const char* const ways[] = {
      "dc",                // a DC and nothing else
      "win32",             // DC with a DIB selected, HBITMAP, HRGN
      "flat",              // Graphics, Bitmap, fonts, path, region on a DC; never shut down
      "flat-shutdown",     // the same, shut down with Win32 objects still alive
      "facade",            // a facade, a cache and a surface left alive
      "threads",           // threads that drew and ended with their front caches full
      "threads-all-gone",  // the same, every facade destroyed on its thread
      "static-cleanup",    // everything freed from the host's static destructor
      "static-draw",       // drawn again, then freed, from the host's static destructor
  };
  std::vector<Case> cases;
  for (const char* w : ways) {
    cases.push_back({w, "shared", QV_EXIT_HOST_SHARED});
    cases.push_back({w, "static", QV_EXIT_HOST_STATIC});
  }
  return cases;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  std::string n = std::string(info.param.linking) + "_" + info.param.name;
  for (char& ch : n) {
    if (ch == '-') ch = '_';
  }
  return n;
}

class ExitTeardown : public testing::TestWithParam<Case> {};

TEST_P(ExitTeardown, ExitsCleanly) {
  const Outcome o = runChild({GetParam().program, GetParam().name});
  EXPECT_TRUE(cleanExit(o)) << "wait status " << o.status << ", stderr:\n" << o.errors;
}

#if defined(QV_VALGRIND)
TEST_P(ExitTeardown, ExitsCleanlyUnderValgrind) {
  const Outcome o = runChild({QV_VALGRIND, "-q", "--error-exitcode=99", GetParam().program, GetParam().name});
  EXPECT_TRUE(cleanExit(o)) << "wait status " << o.status << ", stderr:\n" << o.errors;
}
#endif

INSTANTIATE_TEST_SUITE_P(Hosts, ExitTeardown, testing::ValuesIn(allCases()), caseName);

TEST(ExitTeardownHost, UnknownCaseIsRefused) {
  // The child does report failures: a wrong case name exits with 2.
  const Outcome o = runChild({QV_EXIT_HOST_SHARED, "no-such-case"});
  ASSERT_TRUE(o.started);
  EXPECT_TRUE(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 2) << o.status;
}

}  // namespace
