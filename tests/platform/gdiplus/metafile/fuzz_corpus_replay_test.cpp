// The metafile fuzz target's seed corpus replayed once, input by input, in
// the ordinary test run (and so under ASan and UBSan in the sanitizer
// build): each input must come back from the target.
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(MetafileFuzzCorpus, EveryInputPlaysThrough) {
  std::string dir = QV_FUZZ_CORPUS_DIR "/metafile_player_fuzzer";
  DIR* d = opendir(dir.c_str());
  ASSERT_NE(d, nullptr) << dir;
  int inputs = 0;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream in(dir + "/" + e->d_name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << e->d_name;
    ++inputs;
  }
  closedir(d);
  EXPECT_GT(inputs, 0);
}
