/*
 * Collects a metafile's bytes either in a vector or in a temporary file that takes the target's
 * name at the end. File appends gather in a buffer that reaches the descriptor when it would
 * overflow, before a patch, or at commit. The first error is kept in status_, and later appends
 * and patches return it without touching the data. Commit flushes, syncs, closes and renames in
 * that order, and the discard path closes and unlinks whatever is still held.
 */
#include "gdiplus/metafile/byte_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace qv::emf {

namespace {

constexpr size_t kFileBuffer = 64 * 1024;

int sysOpen(const char* path, int flags, unsigned mode) { return ::open(path, flags, mode_t(mode)); }
long sysWrite(int fd, const void* data, size_t n) { return long(::write(fd, data, n)); }
long sysPwrite(int fd, const void* data, size_t n, int64_t offset) {
  return long(::pwrite(fd, data, n, off_t(offset)));
}
int sysFsync(int fd) { return ::fsync(fd); }
int sysClose(int fd) { return ::close(fd); }
int sysRename(const char* from, const char* to) { return ::rename(from, to); }
int sysUnlink(const char* path) { return ::unlink(path); }

// A name in the target's folder that no other recording picks at the same
// time: process id, a process-wide counter and the clock.
std::string temporaryName(const std::string& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  size_t slash = target.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The counter separates calls that read the same clock value, and attempt varies the name on a
  // retry. For "out/a.emf" the result is "out/.a.emf.", the process id, the mix in hex and ".tmp";
  // staying in one folder lets rename work without crossing file systems.
  unsigned long mix = (unsigned long)(ts.tv_nsec) ^ ((unsigned long)counter.fetch_add(1) << 20) ^ attempt;
  char tail[64];
  snprintf(tail, sizeof tail, ".%ld.%lx.tmp", long(getpid()), mix);
  return dir + "." + base + tail;
}

}  // namespace

// FileSink keeps a reference to its table, so the table must outlive the sink; the static object
// here does.
const FileOps& FileOps::system() {
  static const FileOps ops{sysOpen, sysWrite, sysPwrite, sysFsync, sysClose, sysRename, sysUnlink};
  return ops;
}

Status statusFromErrno(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
      return Gdiplus::AccessDenied;
    default:
      return Gdiplus::Win32Error;
  }
}

Status MemorySink::append(const uint8_t* data, size_t n) {
  if (status_ != Gdiplus::Ok) return status_;
  try {
    bytes_.insert(bytes_.end(), data, data + n);
  } catch (const std::bad_alloc&) {
    return fail(Gdiplus::OutOfMemory);
  }
  size_ += n;
  return Gdiplus::Ok;
}

Status MemorySink::patch(uint64_t offset, const uint8_t* data, size_t n) {
  if (status_ != Gdiplus::Ok) return status_;
  // Comparing n with size_ - offset avoids a sum that could wrap. With 100 bytes held, offset 90
  // and n = 20 fail because 20 > 10.
  if (offset > size_ || n > size_ - offset) return fail(Gdiplus::InvalidParameter);
  std::memcpy(bytes_.data() + offset, data, n);
  return Gdiplus::Ok;
}

void MemorySink::abandon() {
  fail(Gdiplus::Aborted);
  bytes_.clear();
  bytes_.shrink_to_fit();
}

Status FileSink::create(const std::string& target, std::unique_ptr<FileSink>* out, const FileOps& ops) {
  out->reset();
  if (target.empty()) return Gdiplus::InvalidParameter;
  // The target is replaced only at the end; refuse now what the rename or a
  // writer could not do then.
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Gdiplus::AccessDenied;
    // Rename depends on the folder's permissions, so without this test a read-only target would be
    // replaced.
    if (::access(target.c_str(), W_OK) != 0) return statusFromErrno(errno);
  }
  for (unsigned attempt = 0; attempt < 64; ++attempt) {
    std::string temp = temporaryName(target, attempt);
    int fd = ops.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      out->reset(new FileSink(ops, target, std::move(temp), fd));
      return Gdiplus::Ok;
    }
    // Only a name collision is worth another attempt; other errors would meet the next name as
    // well.
    if (errno != EEXIST) return statusFromErrno(errno);
  }
  return Gdiplus::Win32Error;
}

FileSink::FileSink(const FileOps& ops, std::string target, std::string temp, int fd)
    : ops_(ops), target_(std::move(target)), tempPath_(std::move(temp)), fd_(fd) {
  buffer_.reserve(kFileBuffer);
}

FileSink::~FileSink() {
  if (!committed_) discard();
}

void FileSink::abandon() {
  fail(Gdiplus::Aborted);
  if (!committed_) discard();
}

void FileSink::discard() {
  if (fd_ >= 0) {
    ops_.close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) {
    ops_.unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

// Loops because a write may take fewer bytes than asked: if 600 of 1000 go out, the next pass
// offers the remaining 400. An interrupted call is repeated unchanged.
Status FileSink::writeAll(const uint8_t* data, size_t n) {
  while (n > 0) {
    long w = ops_.write(fd_, data, n);
    if (w < 0 && errno == EINTR) continue;
    // A write that takes nothing is a full device.
    if (w <= 0) return fail(statusFromErrno(w == 0 ? ENOSPC : errno));
    data += w;
    n -= size_t(w);
    flushed_ += uint64_t(w);
  }
  return Gdiplus::Ok;
}

Status FileSink::flushBuffer() {
  if (buffer_.empty()) return status_;
  Status s = writeAll(buffer_.data(), buffer_.size());
  buffer_.clear();
  return s;
}

Status FileSink::append(const uint8_t* data, size_t n) {
  if (status_ != Gdiplus::Ok) return status_;
  size_ += n;
  // With 65000 bytes waiting, 1000 more would exceed 65536, so the old bytes go out first and the
  // new ones start a fresh buffer. A block of 65536 or more then skips the buffer, which the flush
  // has emptied, so order holds.
  if (buffer_.size() + n > kFileBuffer) {
    if (flushBuffer() != Gdiplus::Ok) return status_;
    if (n >= kFileBuffer) return writeAll(data, n);
  }
  buffer_.insert(buffer_.end(), data, data + n);
  return Gdiplus::Ok;
}

Status FileSink::patch(uint64_t offset, const uint8_t* data, size_t n) {
  if (status_ != Gdiplus::Ok) return status_;
  if (offset > size_ || n > size_ - offset) return fail(Gdiplus::InvalidParameter);
  // The range may still sit in the buffer, so it must reach the file first. The pwrite below
  // leaves the file position alone, and later appends continue at the end.
  if (flushBuffer() != Gdiplus::Ok) return status_;
  while (n > 0) {
    long w = ops_.pwrite(fd_, data, n, int64_t(offset));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return fail(statusFromErrno(w == 0 ? ENOSPC : errno));
    data += w;
    n -= size_t(w);
    offset += uint64_t(w);
  }
  return Gdiplus::Ok;
}

Status FileSink::commit() {
  if (committed_) return status_;
  if (status_ == Gdiplus::Ok) flushBuffer();
  // Data that never reached the disk must not be renamed into place.
  if (status_ == Gdiplus::Ok && ops_.fsync(fd_) != 0) fail(statusFromErrno(errno));
  // Closes after an earlier failure too, so the descriptor is not leaked; fail() then keeps the
  // first error over one from close.
  if (fd_ >= 0) {
    int rc = ops_.close(fd_);
    fd_ = -1;
    if (rc != 0) fail(statusFromErrno(errno));
  }
  if (status_ == Gdiplus::Ok && ops_.rename(tempPath_.c_str(), target_.c_str()) != 0) {
    fail(statusFromErrno(errno));
  }
  if (status_ != Gdiplus::Ok) {
    // The descriptor is already closed here, so this just unlinks the temporary file.
    discard();
    return status_;
  }
  committed_ = true;
  tempPath_.clear();
  return Gdiplus::Ok;
}

}  // namespace qv::emf
