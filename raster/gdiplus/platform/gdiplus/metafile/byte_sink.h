// Where a metafile's bytes go. A recording appends records as they are made
// and patches its header once at the end; memory and file sinks hold exactly
// the same bytes.
//
// FileSink streams to a temporary file created next to the target
// (O_CREAT | O_EXCL | O_CLOEXEC, mode 0666 less the umask) and renames it
// over the target only in commit(); a sink destroyed without a successful
// commit, or one whose commit fails, unlinks its temporary file, so a reader
// never sees half a file and an existing target survives any failure.
//
// Errors stick: after the first failure every call answers the same status
// and writes nothing. errno maps to statuses as EACCES, EPERM and EROFS ->
// AccessDenied, anything else -> Win32Error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdiplustypes.h"

namespace qv::emf {

using Gdiplus::Status;

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Adds bytes at the end.
  virtual Status append(const uint8_t* data, size_t n) = 0;
  // Overwrites bytes already appended: [offset, offset + n) must lie inside
  // what was appended.
  virtual Status patch(uint64_t offset, const uint8_t* data, size_t n) = 0;
  // Makes the bytes final (for a file: on disk under the target name).
  virtual Status commit() = 0;
  // Gives the recording up: a file sink removes its temporary file, a
  // memory sink drops its bytes. The sink answers Aborted from then on.
  virtual void abandon() = 0;
  uint64_t size() const { return size_; }
  Status status() const { return status_; }

 protected:
  Status fail(Status s) {
    if (status_ == Gdiplus::Ok) status_ = s;
    return status_;
  }
  uint64_t size_ = 0;
  Status status_ = Gdiplus::Ok;
};

class MemorySink final : public ByteSink {
 public:
  Status append(const uint8_t* data, size_t n) override;
  Status patch(uint64_t offset, const uint8_t* data, size_t n) override;
  Status commit() override { return status_; }
  void abandon() override;
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// The system calls a FileSink makes, replaceable so that tests can make any
// of them fail (a full disk, a short write) on a real file.
struct FileOps {
  int (*open)(const char* path, int flags, unsigned mode);
  long (*write)(int fd, const void* data, size_t n);
  long (*pwrite)(int fd, const void* data, size_t n, int64_t offset);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  static const FileOps& system();
};

Status statusFromErrno(int err);

class FileSink final : public ByteSink {
 public:
  // Creates the temporary file for `target`. Fails with AccessDenied or
  // Win32Error (and leaves nothing behind) when the folder cannot take a
  // file, or when the target exists and cannot be replaced by a writer
  // (a folder, or a file without write permission).
  static Status create(const std::string& target, std::unique_ptr<FileSink>* out,
                       const FileOps& ops = FileOps::system());
  ~FileSink() override;

  Status append(const uint8_t* data, size_t n) override;
  Status patch(uint64_t offset, const uint8_t* data, size_t n) override;
  Status commit() override;
  void abandon() override;

  const std::string& temporaryPath() const { return tempPath_; }

 private:
  FileSink(const FileOps& ops, std::string target, std::string temp, int fd);
  Status flushBuffer();
  Status writeAll(const uint8_t* data, size_t n);
  void discard();

  const FileOps& ops_;
  std::string target_;
  std::string tempPath_;
  int fd_;
  bool committed_ = false;
  // Appends gather here so that small records cost no system call each.
  std::vector<uint8_t> buffer_;
  uint64_t flushed_ = 0;
};

}  // namespace qv::emf
