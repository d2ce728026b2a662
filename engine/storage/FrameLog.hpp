#pragma once
// The frame log in front of the SQLite store. Each frame's changes become one record
// written with a plain pwrite into one of two files that are filled with zeros when
// the store opens, so the write neither syncs nor grows the file: when it returns the
// frame is in the kernel's page cache and a killed process keeps it. A writer thread
// moves the records into SQLite afterwards; records carry a sequence number, and
// SQLite remembers the last one it holds, so at the next start the records it lacks
// are found and replayed.
//
// Record: magic, payload size, sequence number, CRC-32 of sequence and payload, then
// the payload: the clear flag, the change count and each change (key, kind, value).
// A record that is cut short or damaged ends the readable part of a file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/SettingsStore.hpp"

namespace engine {

struct FrameRecord {
  uint64_t seq = 0;
  bool clearFirst = false;
  std::vector<SettingChange> changes;
};

// Appends the record for one frame to `out`.
void EncodeFrameRecord(uint64_t seq, const std::vector<SettingChange>& changes, bool clearFirst, std::string& out);

// Reads whole, intact records from the start of `bytes` into `out` (appending) and
// returns the number of bytes they take; reading stops at the first record that is
// cut short or damaged, or at zeros.
std::size_t DecodeFrameRecords(std::string_view bytes, std::vector<FrameRecord>& out);

// One of the log's files, opened read-write for the life of the object.
class FrameLogFile {
 public:
  FrameLogFile() = default;
  ~FrameLogFile();
  FrameLogFile(const FrameLogFile&) = delete;
  FrameLogFile& operator=(const FrameLogFile&) = delete;

  // Opens or creates `path` and makes it at least `size` bytes long (written zeros,
  // synced, so later writes inside it change no file metadata). False with `error` set.
  bool Open(const std::string& path, std::size_t size, std::string* error);
  bool IsOpen() const { return fd_ >= 0; }
  // The whole file.
  bool ReadAll(std::string& out, std::string* error) const;
  // Bytes [offset, offset + size).
  bool Read(std::size_t offset, std::size_t size, std::string& out, std::string* error) const;
  // Writes all of `bytes` at `offset`; false (errno text in `error`) when it could not.
  bool Write(std::size_t offset, std::string_view bytes, std::string* error) const;
  // Zeros the start of the file, so that nothing in it reads as a record.
  bool Invalidate(std::string* error) const;
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace engine
