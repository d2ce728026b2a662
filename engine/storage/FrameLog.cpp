/*
 * Turns a frame's setting changes into checksummed binary records, turns such bytes back into
 * changes, and moves bytes to and from the log files. Encoding leaves room for the size and
 * checksum, appends the payload and then fills both in; decoding passes a record on only once its
 * checksum and its whole payload hold up. The two sides must agree on field order and kind bytes,
 * with integers stored low byte first on every machine. FrameLogFile knows nothing of records
 * beyond the header size, so the caller picks the offsets.
 */
#include "engine/storage/FrameLog.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

constexpr uint32_t kMagic = 0x52465348;  // "HSFR"
// Magic at 0, payload size at 4, sequence number at 8, checksum at 16: 20 bytes in all.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 4;
// Far above any frame's changes; a larger size field is damage, not a record.
constexpr uint32_t kMaxPayload = 256u << 20;
// Kind byte for a removed key; it must differ from the variant indices that mark values.
constexpr uint8_t kDeleted = 0xff;

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutText(std::string& out, std::string_view text) {
  PutU32(out, static_cast<uint32_t>(text.size()));
  out.append(text);
}

void SetU32(std::string& out, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Feeds the sequence number in the same byte order as the header stores it, so a damaged number
// fails the check just as a damaged payload does.
uint32_t Crc(uint64_t seq, std::string_view payload) {
  unsigned char seqBytes[8];
  for (int i = 0; i < 8; ++i) seqBytes[i] = static_cast<unsigned char>((seq >> (8 * i)) & 0xff);
  uLong crc = crc32(0L, seqBytes, 8);
  // zlib takes the length as a 32-bit count; payloads are far below that.
  crc = crc32(crc, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size()));
  return static_cast<uint32_t>(crc);
}

// Reads little-endian fields from a byte range, failing once it runs out.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool U8(uint8_t& v) {
    // at_ never passes the end, so this unsigned difference cannot wrap.
    if (bytes_.size() - at_ < 1) return false;
    v = static_cast<uint8_t>(bytes_[at_++]);
    return true;
  }
  bool U32(uint32_t& v) {
    if (bytes_.size() - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return true;
  }
  bool U64(uint64_t& v) {
    if (bytes_.size() - at_ < 8) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[at_ + i])) << (8 * i);
    at_ += 8;
    return true;
  }
  bool Text(std::string& v) {
    uint32_t size = 0;
    // Comparing the length with the bytes left before copying keeps a damaged length from causing
    // a huge allocation.
    if (!U32(size) || bytes_.size() - at_ < size) return false;
    v.assign(bytes_.substr(at_, size));
    at_ += size;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// On false the record may be partly filled, so the caller has to drop it.
bool DecodePayload(std::string_view payload, FrameRecord& record) {
  Reader in(payload);
  uint8_t clear = 0;
  uint32_t count = 0;
  if (!in.U8(clear) || clear > 1 || !in.U32(count)) return false;
  record.clearFirst = clear == 1;
  record.changes.clear();
  for (uint32_t i = 0; i < count; ++i) {
    SettingChange change;
    uint8_t kind = 0;
    if (!in.Text(change.key) || !in.U8(kind)) return false;
    uint32_t bits = 0;
    switch (kind) {
      case 0:
        if (!in.U32(bits)) return false;
        change.value = SettingValue(static_cast<int32_t>(bits));
        break;
      case 1:
        if (!in.U32(bits)) return false;
        change.value = SettingValue(std::bit_cast<float>(bits));
        break;
      case 2: {
        std::string text;
        if (!in.Text(text)) return false;
        change.value = SettingValue(std::move(text));
        break;
      }
      // No value bytes follow; change.value stays empty, which means the key is deleted.
      case kDeleted: break;
      default: return false;
    }
    record.changes.push_back(std::move(change));
  }
  // Leftover bytes mean the change count and the payload size disagree, so the record is refused.
  return in.AtEnd();
}

std::string ErrnoText(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

void EncodeFrameRecord(uint64_t seq, const std::vector<SettingChange>& changes, bool clearFirst, std::string& out) {
  // out may already hold earlier records, so the header fields are patched relative to this point.
  const std::size_t start = out.size();
  PutU32(out, kMagic);
  PutU32(out, 0);  // payload size, set below
  PutU64(out, seq);
  PutU32(out, 0);  // CRC, set below
  const std::size_t payloadStart = out.size();
  out.push_back(clearFirst ? 1 : 0);
  PutU32(out, static_cast<uint32_t>(changes.size()));
  for (const SettingChange& change : changes) {
    PutText(out, change.key);
    if (!change.value) {
      out.push_back(static_cast<char>(kDeleted));
      continue;
    }
    // The variant index doubles as the kind byte and has to match the switch in DecodePayload: 0
    // for int32_t, 1 for float, 2 for string.
    out.push_back(static_cast<char>(change.value->index()));
    if (const auto* i = std::get_if<int32_t>(&*change.value))
      PutU32(out, static_cast<uint32_t>(*i));
    else if (const auto* f = std::get_if<float>(&*change.value))
      PutU32(out, std::bit_cast<uint32_t>(*f));
    else
      PutText(out, std::get<std::string>(*change.value));
  }
  // Taken only after the last append, since growing out could move its buffer and leave the view
  // dangling; SetU32 overwrites in place.
  const std::string_view payload(out.data() + payloadStart, out.size() - payloadStart);
  SetU32(out, start + 4, static_cast<uint32_t>(payload.size()));
  SetU32(out, start + 16, Crc(seq, payload));
}

std::size_t DecodeFrameRecords(std::string_view bytes, std::vector<FrameRecord>& out) {
  std::size_t at = 0;
  while (bytes.size() - at >= kHeaderSize) {
    Reader header(bytes.substr(at, kHeaderSize));
    uint32_t magic = 0, size = 0, crc = 0;
    uint64_t seq = 0;
    // The results can be ignored because the loop condition guarantees a full header.
    header.U32(magic);
    header.U32(size);
    header.U64(seq);
    header.U32(crc);
    // The size has to be known to fit before the payload is cut out and its checksum worked out.
    if (magic != kMagic || size > kMaxPayload || bytes.size() - at - kHeaderSize < size) break;
    const std::string_view payload = bytes.substr(at + kHeaderSize, size);
    if (Crc(seq, payload) != crc) break;
    FrameRecord record;
    record.seq = seq;
    if (!DecodePayload(payload, record)) break;
    out.push_back(std::move(record));
    // A record without changes has a 5-byte payload (flag and count), so at moves on by 25.
    at += kHeaderSize + size;
  }
  return at;
}

FrameLogFile::~FrameLogFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool FrameLogFile::Open(const std::string& path, std::size_t size, std::string* error) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    *error = ErrnoText("cannot open", path);
    return false;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    *error = ErrnoText("cannot read the size of", path);
    return false;
  }
  const auto have = static_cast<std::size_t>(info.st_size);
  // Existing bytes are kept either way: a file that is long enough stays as it is, and a shorter
  // one gets zeros only from its old end on.
  if (have >= size) return true;
  const std::string zeros(64 * 1024, '\0');
  for (std::size_t at = have; at < size; at += zeros.size()) {
    // The last piece may be short: growing an empty file to 100000 bytes writes 65536 and then
    // 34464.
    const std::size_t n = std::min(zeros.size(), size - at);
    if (!Write(at, std::string_view(zeros.data(), n), error)) return false;
  }
  if (::fdatasync(fd_) != 0) {
    *error = ErrnoText("cannot sync", path);
    return false;
  }
  return true;
}

bool FrameLogFile::ReadAll(std::string& out, std::string* error) const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    *error = ErrnoText("cannot read the size of", path_);
    return false;
  }
  return Read(0, static_cast<std::size_t>(info.st_size), out, error);
}

bool FrameLogFile::Read(std::size_t offset, std::size_t size, std::string& out, std::string* error) const {
  out.resize(size);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd_, out.data() + got, size - got, static_cast<off_t>(offset + got));
    // A signal interrupted the call before any data was read, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = ErrnoText("cannot read", path_);
      return false;
    }
    // Reaching the end of the file is not an error: out is cut to what was read, so a caller that
    // needs the full size must check its length.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return true;
}

bool FrameLogFile::Write(std::size_t offset, std::string_view bytes, std::string* error) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // pwrite may take only part of the bytes, so each pass continues after those already written.
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return sets no errno, so one is supplied to keep the message meaningful.
      if (n == 0) errno = EIO;
      *error = ErrnoText("cannot write", path_);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Clearing one header is enough: the magic at offset 0 no longer matches, so decoding from the
// start stops at once even if older records remain further on.
bool FrameLogFile::Invalidate(std::string* error) const {
  const char zeros[kHeaderSize] = {};
  return Write(0, std::string_view(zeros, sizeof zeros), error);
}

}  // namespace engine
