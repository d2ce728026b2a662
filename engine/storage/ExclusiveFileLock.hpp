#pragma once
// An advisory lock (flock) on a sidecar file, held for the lifetime of the object, so
// that only one process at a time uses the file it guards. The kernel drops the lock
// when the process dies, so a killed game never leaves the store locked.
#include <string>

namespace engine {

class ExclusiveFileLock {
 public:
  enum class Result { Acquired, HeldElsewhere, Failed };

  // Opens (creating) `path` and takes the lock without waiting. On Failed, `error`
  // says why; on HeldElsewhere another open lock (any process) has it.
  static Result TryAcquire(const std::string& path, ExclusiveFileLock& out, std::string* error);

  ExclusiveFileLock() = default;
  ~ExclusiveFileLock();
  ExclusiveFileLock(ExclusiveFileLock&& other) noexcept;
  ExclusiveFileLock& operator=(ExclusiveFileLock&& other) noexcept;
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

  bool IsHeld() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace engine
