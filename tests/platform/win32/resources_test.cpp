// Resource modules and LoadBitmapA; .bmp files as resources, well-formed and
// malformed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/handle_table.h"
#include "win32/win32_internal.h"
#include "windows.h"

namespace {

// 32-bit pixels of any bitmap, top row first.
std::vector<uint32_t> pixelsOf(HBITMAP bmp, int* w = nullptr, int* h = nullptr) {
  // An empty vector is the answer when either call fails, so a failed load shows up as a plain
  // mismatch against the expected pixels.
  qv::win32::BitmapInfo info;
  if (!qv::win32::bitmapPixels(bmp, &info)) return {};
  // The cast makes the product a size_t, so it is not computed in int.
  std::vector<uint32_t> px(size_t(info.width) * info.height);
  // The view describes the vector itself, with rows packed without gaps: a width of 3 gives a
  // stride of 12 bytes. The vector must not be resized while the view is in use.
  qv::PixelView dst{nullptr, reinterpret_cast<uint8_t*>(px.data()), info.width * 4, info.width, info.height};
  if (!qv::win32::copyBitmapPixels(bmp, dst)) return {};
  // The sizes are written on success alone; after a failure the caller's variables still hold
  // whatever they held before.
  if (w) *w = info.width;
  if (h) *h = info.height;
  return px;
}

// CreateBitmap reads w * h values from the vector and nothing here checks its length, so px must
// hold at least that many.
HBITMAP newBitmap32(int w, int h, const std::vector<uint32_t>& px) { return CreateBitmap(w, h, 1, 32, px.data()); }

class Resources : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, but TearDown still runs.
  void SetUp() override {
    module = QVCreateResourceModule();
    ASSERT_NE(module, nullptr);
    // mkdtemp writes the unique name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/qv_win32_bmp_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    // The module is expected to be alive here, so a test must not destroy it itself.
    EXPECT_TRUE(QVDestroyResourceModule(module));
    // Files go first because rmdir removes an empty directory and no other. Anything a test
    // creates in dir must therefore be listed in files; std::remove also unlinks the FIFO and the
    // socket.
    for (const std::string& f : files) std::remove(f.c_str());
    ::rmdir(dir.c_str());
  }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot be
    // used in a function that returns a string.
    EXPECT_NE(f, nullptr);
    if (f) {
      // An empty vector may have a null data pointer, so the write is skipped and a zero-length
      // file remains, which the "empty" malformed case relies on.
      if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    files.push_back(path);
    return path;
  }

  HINSTANCE module = nullptr;
  std::string dir;
  std::vector<std::string> files;
};

TEST_F(Resources, LoadBitmapByNameInAnyCaseAndById) {
  // The two top bytes differ (FF and 80), so the comparison below also shows that alpha is neither
  // dropped nor forced to opaque.
  HBITMAP src = newBitmap32(2, 1, {0xFF112233u, 0x80445566u});
  ASSERT_NE(src, nullptr);
  ASSERT_TRUE(QVAddBitmapResource(module, "Hatch_Dots", src));
  ASSERT_TRUE(QVAddBitmapResource(module, MAKEINTRESOURCE(101), src));
  EXPECT_TRUE(DeleteObject(src));  // the module keeps its own copy

  for (LPCSTR name : {"Hatch_Dots", "HATCH_DOTS", "hatch_dots", "hAtCh_DoTs"}) {
    SCOPED_TRACE(name);
    HBITMAP b = LoadBitmapA(module, name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pixelsOf(b), (std::vector<uint32_t>{0xFF112233u, 0x80445566u}));
    EXPECT_TRUE(DeleteObject(b));
  }
  // The text "#101" and the integer id 101 name the same resource. The casts give both list
  // elements one type, which the braced list needs.
  for (LPCSTR id : {static_cast<LPCSTR>(MAKEINTRESOURCE(101)), static_cast<LPCSTR>("#101")}) {
    HBITMAP b = LoadBitmapA(module, id);
    ASSERT_NE(b, nullptr);
    qv::win32::BitmapInfo info;
    ASSERT_TRUE(qv::win32::bitmapPixels(b, &info));
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.width, 2);
    EXPECT_TRUE(DeleteObject(b));
  }
}

TEST_F(Resources, EveryLoadIsANewCopy) {
  HBITMAP src = newBitmap32(1, 1, {7});
  ASSERT_TRUE(QVAddBitmapResource(module, "one", src));
  DeleteObject(src);
  HBITMAP a = LoadBitmapA(module, "one"), b = LoadBitmapA(module, "ONE");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  qv::win32::BitmapInfo ia, ib;
  ASSERT_TRUE(qv::win32::bitmapPixels(a, &ia));
  ASSERT_TRUE(qv::win32::bitmapPixels(b, &ib));
  ia.view.row(0)[0] = 99;  // writing one copy leaves the other and the resource
  EXPECT_EQ(ib.view.row(0)[0], 7u);
  EXPECT_TRUE(DeleteObject(a));
  EXPECT_TRUE(DeleteObject(b));
  // This load comes after the write of 99 and after both copies are deleted, so reading 7 shows
  // that neither step reached the stored pixels.
  HBITMAP c = LoadBitmapA(module, "one");
  EXPECT_EQ(pixelsOf(c), std::vector<uint32_t>{7});
  EXPECT_TRUE(DeleteObject(c));
}

TEST_F(Resources, AddingTheSameNameReplaces) {
  HBITMAP first = newBitmap32(1, 1, {1}), second = newBitmap32(1, 1, {2});
  ASSERT_TRUE(QVAddBitmapResource(module, "pic", first));
  // Names match without regard to case on adding too: "PIC" takes the place of "pic", and loading
  // by the first spelling gives 2, not 1.
  ASSERT_TRUE(QVAddBitmapResource(module, "PIC", second));
  HBITMAP b = LoadBitmapA(module, "pic");
  EXPECT_EQ(pixelsOf(b), std::vector<uint32_t>{2});
  DeleteObject(b);
  DeleteObject(first);
  DeleteObject(second);
}

TEST_F(Resources, MonochromeSourceBecomesBlackAndWhite) {
  // The highest bit is the leftmost pixel, so 0x40 (binary 01000000) leaves pixel 0 clear and sets
  // pixel 1. The second byte fills the row to the 16-bit boundary CreateBitmap expects.
  const uint8_t bits[2] = {0x40, 0};  // 2 x 1: pixel 1 set
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
  ASSERT_TRUE(QVAddBitmapResource(module, "mono", mono));
  DeleteObject(mono);
  HBITMAP b = LoadBitmapA(module, "mono");
  // A clear bit becomes black and a set bit white, both with the top byte at FF.
  EXPECT_EQ(pixelsOf(b), (std::vector<uint32_t>{0xFF000000u, 0xFFFFFFFFu}));
  DeleteObject(b);
}

TEST_F(Resources, MissingResourcesAnswerNullWithTheError) {
  HBITMAP src = newBitmap32(1, 1, {1});
  ASSERT_TRUE(QVAddBitmapResource(module, "present", src));
  DeleteObject(src);
  // Counted once src is gone, so the final comparison catches a handle leaked by a failing load.
  // The DC made below must be deleted before that comparison.
  const size_t before = qv::handles::liveCount();
  // "presen" and "presentX" are one character short and one too long, so a match on a prefix would
  // be caught. An unknown id, a null name and an empty name get the same error.
  for (LPCSTR name : {static_cast<LPCSTR>("absent"), static_cast<LPCSTR>("presen"), static_cast<LPCSTR>("presentX"),
                      static_cast<LPCSTR>(MAKEINTRESOURCE(5)), static_cast<LPCSTR>(nullptr), static_cast<LPCSTR>("")}) {
    // Cleared on each pass so that the error left by the previous name cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(LoadBitmapA(module, name), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
  }
  SetLastError(0);
  EXPECT_EQ(LoadBitmapA(nullptr, "present"), nullptr);  // no system bitmaps
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
  HDC dc = CreateCompatibleDC(nullptr);
  // The DC is a live handle of another kind, which gives a different error from a name that is not
  // found.
  EXPECT_EQ(LoadBitmapA(reinterpret_cast<HINSTANCE>(dc), "present"), nullptr);  // not a module
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  DeleteDC(dc);
  EXPECT_EQ(qv::handles::liveCount(), before);
}

TEST_F(Resources, AddRejectsBadArguments) {
  // A valid bitmap and a valid region let each call below fail for one bad argument, including
  // live handles of the wrong kind.
  HBITMAP src = newBitmap32(1, 1, {1});
  HRGN rgn = CreateRectRgn(0, 0, 1, 1);
  EXPECT_FALSE(QVAddBitmapResource(nullptr, "x", src));
  EXPECT_FALSE(QVAddBitmapResource(module, nullptr, src));
  EXPECT_FALSE(QVAddBitmapResource(module, "", src));
  EXPECT_FALSE(QVAddBitmapResource(module, std::string(300, 'a').c_str(), src));
  EXPECT_FALSE(QVAddBitmapResource(module, "x", nullptr));
  EXPECT_FALSE(QVAddBitmapResource(module, "x", reinterpret_cast<HBITMAP>(rgn)));
  EXPECT_FALSE(QVAddBitmapResource(reinterpret_cast<HINSTANCE>(src), "x", src));
  EXPECT_FALSE(QVAddBitmapResourceFromFile(module, "x", nullptr));
  EXPECT_FALSE(QVAddBitmapResourceFromFile(module, "x", "/nonexistent/file.bmp"));
  EXPECT_FALSE(QVAddBitmapResourceFromFile(module, "x", "/tmp"));  // a directory
  EXPECT_FALSE(QVDestroyResourceModule(nullptr));
  EXPECT_FALSE(QVDestroyResourceModule(reinterpret_cast<HINSTANCE>(src)));
  DeleteObject(src);
  DeleteObject(rgn);
}

// Files that are not regular files are refused at once. A FIFO without a
// writer must not block the open. A guard thread opens the FIFO's write end
// if the call has not returned after a long grace, so that a blocking open
// fails the test instead of hanging the suite.
TEST_F(Resources, FromFileRefusesWhatIsNotARegularFileWithoutWaiting) {
  const std::string fifo = dir + "/pipe.bmp";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  files.push_back(fifo);
  const std::string socketPath = dir + "/socket.bmp";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The comparison is strict because sun_path must also hold the terminating zero, which the copy
  // of size() + 1 bytes includes.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  // Binding creates the socket's entry in the directory. Closing the descriptor does not remove
  // it, so the path is listed for TearDown.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  files.push_back(socketPath);

  const struct {
    const char* what;
    std::string path;
  } cases[] = {{"fifo without a writer", fifo}, {"directory", dir}, {"device", "/dev/null"}, {"socket", socketPath}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::mutex m;
    std::condition_variable cv;
    bool returned = false;
    std::atomic<bool> rescued{false};
    // The thread captures this pass's locals by reference, so it must be joined before they go out
    // of scope.
    std::thread guard([&] {
      std::unique_lock<std::mutex> lock(m);
      // The predicate is tested before waiting as well, so a call that returns before the guard
      // starts waiting does not cost the 20 seconds.
      if (cv.wait_for(lock, std::chrono::seconds(20), [&] { return returned; })) return;
      rescued = true;
      // With O_NONBLOCK, opening a FIFO for writing fails at once when there is no reader, so the
      // guard itself cannot hang. If a reader is stuck in open, this releases it.
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    });
    // The answer is kept and checked after the join, so no assertion can leave the loop while the
    // thread is still joinable.
    const BOOL added = QVAddBitmapResourceFromFile(module, "x", c.path.c_str());
    {
      // The flag is set under the mutex; otherwise the change and its notification could fall
      // between the guard's test and its wait and be missed.
      std::lock_guard<std::mutex> lock(m);
      returned = true;
    }
    cv.notify_one();
    guard.join();
    EXPECT_FALSE(added);
    EXPECT_FALSE(rescued) << "the open waited for a writer";
  }
  EXPECT_EQ(LoadBitmapA(module, "x"), nullptr);
  ::close(sock);
}

// A .bmp file: 14-byte file header, 40-byte info header, pixel rows padded to
// four bytes. Pixels are given top row first as 0xRRGGBB (24-bit) or
// 0xAARRGGBB (32-bit) and stored in the orientation asked for.
struct BmpSpec {
  // px must hold width * height values, since makeBmp indexes it without a check. The defaults
  // suit six pixels.
  int width = 3, height = 2, bits = 24;
  bool topDown = false;
  std::vector<uint32_t> px;
};

// Low byte first, and bits above the sixteenth are dropped. The caller must keep at + 1 inside the
// vector.
void put16(std::vector<uint8_t>& v, size_t at, uint32_t x) { v[at] = uint8_t(x), v[at + 1] = uint8_t(x >> 8); }
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  // Low byte first: 1000 is stored as E8 03 00 00.
  for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}

std::vector<uint8_t> makeBmp(const BmpSpec& s) {
  // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) /
  // 32 = 3 words, so 12 bytes, of which 9 are pixels and 3 padding.
  const size_t stride = (size_t(s.width) * s.bits + 31) / 32 * 4;
  const size_t size = 54 + stride * s.height;
  std::vector<uint8_t> v(size, 0);
  v[0] = 'B', v[1] = 'M';
  put32(v, 2, uint32_t(size));
  put32(v, 10, 54);
  put32(v, 14, 40);
  put32(v, 18, uint32_t(s.width));
  // A negative height marks rows stored top first; a height of 2 is then written as 0xFFFFFFFE.
  put32(v, 22, uint32_t(s.topDown ? -s.height : s.height));
  put16(v, 26, 1);
  put16(v, 28, uint32_t(s.bits));
  put32(v, 30, BI_RGB);
  put32(v, 34, uint32_t(stride * s.height));
  for (int y = 0; y < s.height; ++y) {
    // In a bottom-up file the picture's top row is stored last: with a height of 2, row 0 goes to
    // file row 1.
    const size_t fileRow = s.topDown ? y : s.height - 1 - y;
    for (int x = 0; x < s.width; ++x) {
      const uint32_t p = s.px[size_t(y) * s.width + x];
      uint8_t* d = &v[54 + fileRow * stride + size_t(x) * (s.bits / 8)];
      // The file order is blue, green, red, so 0x102030 is stored as 30 20 10.
      d[0] = uint8_t(p), d[1] = uint8_t(p >> 8), d[2] = uint8_t(p >> 16);
      // At 24 bits a fourth byte would land on the next pixel or the padding, so it is written for
      // 32 bits alone.
      if (s.bits == 32) d[3] = uint8_t(p >> 24);
    }
  }
  return v;
}

TEST_F(Resources, BmpFilesLoadWithTheirPixels) {
  // 3 x 2: red, green, blue over white, black, grey.
  BmpSpec rgb;
  rgb.px = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
  ASSERT_TRUE(QVAddBitmapResourceFromFile(module, "bottomUp24", write("a.bmp", makeBmp(rgb)).c_str()));

  BmpSpec argb;
  argb.bits = 32;
  argb.topDown = true;
  argb.width = 2;
  argb.height = 3;
  // The top bytes include 00, 01 and 80 beside non-zero colours, so forcing pixels opaque or
  // scaling colours by alpha would change the result.
  argb.px = {0xFF102030, 0x00405060, 0x80708090, 0x01020304, 0xFFFFFFFF, 0x12345678};
  ASSERT_TRUE(QVAddBitmapResourceFromFile(module, "topDown32", write("b.bmp", makeBmp(argb)).c_str()));

  HBITMAP a = LoadBitmapA(module, "BOTTOMUP24");
  int w = 0, h = 0;
  // The file holds the white, black and grey row first, so the expected order also proves the
  // flip. The 24-bit pixels have no alpha and come out with FF.
  EXPECT_EQ(pixelsOf(a, &w, &h),
            (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080}));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  HBITMAP b = LoadBitmapA(module, "topdown32");
  EXPECT_EQ(pixelsOf(b, &w, &h), argb.px);  // the fourth byte is kept
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 3);
  DeleteObject(a);
  DeleteObject(b);
}

TEST_F(Resources, MalformedBmpFilesAreRejected) {
  BmpSpec good;
  good.px = {1, 2, 3, 4, 5, 6};
  // The base file is 78 bytes: 54 of headers and two rows of 12. Without the last row's padding,
  // 21 pixel bytes suffice, so cutting 6 bytes or moving the offset to 60 leaves 18, which is too
  // few.
  const std::vector<uint8_t> base = makeBmp(good);
  ASSERT_TRUE(QVAddBitmapResourceFromFile(module, "good", write("good.bmp", base).c_str()));

  struct Case {
    const char* what;
    void (*change)(std::vector<uint8_t>&);
  } cases[] = {
      {"empty", [](std::vector<uint8_t>& v) { v.clear(); }},
      {"file header only", [](std::vector<uint8_t>& v) { v.resize(14); }},
      {"truncated info header", [](std::vector<uint8_t>& v) { v.resize(40); }},
      {"truncated pixels", [](std::vector<uint8_t>& v) { v.resize(v.size() - 6); }},
      {"headers only", [](std::vector<uint8_t>& v) { v.resize(54); }},
      {"bad magic", [](std::vector<uint8_t>& v) { v[1] = 'A'; }},
      {"pixels offset past the end", [](std::vector<uint8_t>& v) { put32(v, 10, 1000); }},
      {"pixels offset huge", [](std::vector<uint8_t>& v) { put32(v, 10, 0xFFFFFFF0u); }},
      {"pixels offset inside the headers", [](std::vector<uint8_t>& v) { put32(v, 10, 20); }},
      {"pixels offset leaves too few rows", [](std::vector<uint8_t>& v) { put32(v, 10, 60); }},
      {"info header size 12", [](std::vector<uint8_t>& v) { put32(v, 14, 12); }},
      {"info header size past the end", [](std::vector<uint8_t>& v) { put32(v, 14, 124); }},
      {"info header size absurd", [](std::vector<uint8_t>& v) { put32(v, 14, 0x7FFFFFFF); }},
      {"zero width", [](std::vector<uint8_t>& v) { put32(v, 18, 0); }},
      {"negative width", [](std::vector<uint8_t>& v) { put32(v, 18, uint32_t(-3)); }},
      {"zero height", [](std::vector<uint8_t>& v) { put32(v, 22, 0); }},
      {"most negative height", [](std::vector<uint8_t>& v) { put32(v, 22, 0x80000000u); }},
      {"huge dimensions",
       [](std::vector<uint8_t>& v) {
         // With both sizes at their largest positive value, even one row's bit count, about 51.5
         // billion at 24 bits, does not fit in 32 bits.
         put32(v, 18, 0x7FFFFFFF);
         put32(v, 22, 0x7FFFFFFF);
       }},
      {"huge width", [](std::vector<uint8_t>& v) { put32(v, 18, 1u << 30); }},
      {"huge height", [](std::vector<uint8_t>& v) { put32(v, 22, uint32_t(-(1 << 30))); }},
      {"two planes", [](std::vector<uint8_t>& v) { put16(v, 26, 2); }},
      {"8 bits", [](std::vector<uint8_t>& v) { put16(v, 28, 8); }},
      {"16 bits", [](std::vector<uint8_t>& v) { put16(v, 28, 16); }},
      {"32 bits, wider than the data",
       [](std::vector<uint8_t>& v) {
         put16(v, 28, 32);
         // A width of 3 at 32 bits would need 2 rows of 12 bytes and fit the 24 present. A width
         // of 4 needs 32, so the case fails on the amount of data.
         put32(v, 18, 4);
       }},
      {"run-length compressed", [](std::vector<uint8_t>& v) { put32(v, 30, 1); }},
      {"bitfields", [](std::vector<uint8_t>& v) { put32(v, 30, BI_BITFIELDS); }},
      {"png inside", [](std::vector<uint8_t>& v) { put32(v, 30, 5); }},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case changes a fresh copy of the good file, so changes do not add up from one case to
    // the next.
    std::vector<uint8_t> v = base;
    c.change(v);
    const std::string path = write("bad" + std::to_string(i++) + ".bmp", v);
    EXPECT_FALSE(QVAddBitmapResourceFromFile(module, "bad", path.c_str()));
  }
  EXPECT_EQ(LoadBitmapA(module, "bad"), nullptr);
  // A rejected file leaves an earlier resource of the same name alone.
  EXPECT_FALSE(QVAddBitmapResourceFromFile(module, "good", write("short.bmp", {'B', 'M'}).c_str()));
  HBITMAP g = LoadBitmapA(module, "good");
  EXPECT_NE(g, nullptr);
  DeleteObject(g);
}

TEST_F(Resources, LastRowWithoutPaddingIsAccepted) {
  // 1 x 2, 24-bit: rows of 4 bytes, the final one cut to its 3 pixel bytes.
  BmpSpec s;
  s.width = 1;
  s.px = {0x010203, 0x040506};
  std::vector<uint8_t> v = makeBmp(s);
  // The file shrinks from 62 to 61 bytes, leaving 4 + 3 bytes of pixels. Rows are stored
  // bottom-up, so the shortened row is the picture's top one, 0x010203.
  v.resize(v.size() - 1);
  ASSERT_TRUE(QVAddBitmapResourceFromFile(module, "cut", write("cut.bmp", v).c_str()));
  HBITMAP b = LoadBitmapA(module, "cut");
  EXPECT_EQ(pixelsOf(b), (std::vector<uint32_t>{0xFF010203, 0xFF040506}));
  DeleteObject(b);
}

}  // namespace
