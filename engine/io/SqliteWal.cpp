#include "engine/io/SqliteWal.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

namespace engine {
namespace {

// The layout of a WAL file, as SQLite's file format documents it.
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::uint32_t kMagicLittleEndianSums = 0x377f0682;
constexpr std::uint32_t kMagicBigEndianSums = 0x377f0683;
constexpr std::uint32_t kFormatVersion = 3007000;
// Offsets in the database header of the write and read format versions, side by side (2 for WAL,
// 1 for a rollback journal).
constexpr std::size_t kWriteVersionAt = 18;
constexpr std::size_t kReadVersionAt = 19;

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

std::uint32_t LittleEndian32(const unsigned char* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
         std::uint32_t{p[0]};
}

// The running checksum of the log: pairs of 32-bit words, in the byte order the magic number
// names; `size` is a multiple of 8.
struct Checksum {
  bool bigEndian = true;
  std::uint32_t s0 = 0;
  std::uint32_t s1 = 0;

  void Add(const unsigned char* data, std::size_t size) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
      const std::uint32_t x0 = bigEndian ? BigEndian32(data + i) : LittleEndian32(data + i);
      const std::uint32_t x1 = bigEndian ? BigEndian32(data + i + 4) : LittleEndian32(data + i + 4);
      s0 += x0 + s1;
      s1 += x1 + s0;
    }
  }
  bool Matches(const unsigned char* stored) const {
    return BigEndian32(stored) == s0 && BigEndian32(stored + 4) == s1;
  }
};

bool IsPageSize(std::uint32_t size) {
  return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// Marks a database as one with a rollback journal, which opens in memory without a WAL.
std::string WithoutWal(std::string database) {
  if (database.size() > kReadVersionAt) {
    database.replace(kWriteVersionAt, 2, {'\x01', '\x01'});
  }
  return database;
}

std::string CommittedPages(std::string database, std::string_view wal) {
  const auto* log = reinterpret_cast<const unsigned char*>(wal.data());
  if (wal.size() < kHeaderSize) {
    return database;
  }
  const std::uint32_t magic = BigEndian32(log);
  const std::uint32_t pageSize = BigEndian32(log + 8);
  if ((magic != kMagicLittleEndianSums && magic != kMagicBigEndianSums) ||
      BigEndian32(log + 4) != kFormatVersion || !IsPageSize(pageSize)) {
    return database;
  }
  Checksum sum;
  sum.bigEndian = magic == kMagicBigEndianSums;
  sum.Add(log, 24);
  if (!sum.Matches(log + 24)) {
    return database;
  }
  const std::uint32_t salt1 = BigEndian32(log + 16);
  const std::uint32_t salt2 = BigEndian32(log + 20);

  // Page number -> offset of its latest frame, for committed transactions only.
  std::map<std::uint32_t, std::size_t> committed;
  std::map<std::uint32_t, std::size_t> open;
  std::uint32_t pagesAfterCommit = 0;
  const std::size_t frameSize = kFrameHeaderSize + pageSize;
  for (std::size_t at = kHeaderSize; at + frameSize <= wal.size(); at += frameSize) {
    const unsigned char* frame = log + at;
    const std::uint32_t page = BigEndian32(frame);
    if (page == 0 || BigEndian32(frame + 8) != salt1 || BigEndian32(frame + 12) != salt2) {
      break;
    }
    sum.Add(frame, 8);
    sum.Add(frame + kFrameHeaderSize, pageSize);
    if (!sum.Matches(frame + 16)) {
      break;
    }
    open[page] = at + kFrameHeaderSize;
    if (const std::uint32_t pages = BigEndian32(frame + 4); pages != 0) {
      for (const auto& [number, offset] : open) {
        committed[number] = offset;
      }
      open.clear();
      pagesAfterCommit = pages;
    }
  }
  if (pagesAfterCommit == 0) {
    return database;
  }
  database.resize(std::size_t{pagesAfterCommit} * pageSize, '\0');
  for (const auto& [page, offset] : committed) {
    if (page <= pagesAfterCommit) {
      std::memcpy(database.data() + std::size_t{page - 1} * pageSize, log + offset, pageSize);
    }
  }
  return database;
}

}  // namespace

std::string DatabaseWithWal(std::string database, std::string_view wal) {
  return WithoutWal(CommittedPages(std::move(database), wal));
}

}  // namespace engine
