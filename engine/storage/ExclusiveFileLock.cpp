#include "engine/storage/ExclusiveFileLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

ExclusiveFileLock::Result ExclusiveFileLock::TryAcquire(const std::string& path, ExclusiveFileLock& out,
                                                        std::string* error) {
  out.Release();
  // O_CLOEXEC: a child started with exec must not inherit (and so keep) the lock.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return Result::Failed;
  }
  int rc = 0;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int lockErrno = errno;
    ::close(fd);
    if (lockErrno == EWOULDBLOCK) return Result::HeldElsewhere;
    if (error) *error = std::strerror(lockErrno);
    return Result::Failed;
  }
  out.fd_ = fd;
  return Result::Acquired;
}

ExclusiveFileLock::~ExclusiveFileLock() { Release(); }

ExclusiveFileLock::ExclusiveFileLock(ExclusiveFileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ExclusiveFileLock& ExclusiveFileLock::operator=(ExclusiveFileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void ExclusiveFileLock::Release() {
  // Closing the last descriptor of the open file releases the flock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
