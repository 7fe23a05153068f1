#include "platform/audio/ogg_vorbis.h"

// The decoder is compiled here rather than taken from Debian's libstb: there a failed assertion
// ends the program and its allocations are unbounded. Here every block comes from one arena of
// kArenaBytes (a hostile header cannot ask for more) and a failed assertion unwinds to
// DecodeOggVorbis, which refuses the file. Its public names are renamed so that they never
// meet the library's. The assertions stay on in every build: the decoder trusts what they check.
#undef NDEBUG
#include <assert.h>
#include <stdlib.h>
#include <string.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

// The C library's assertion handler, renamed for the decoder's assertions: ours unwinds. (The
// C library's own declaration of it was read above, under its own name.)
extern "C" [[noreturn]] void cr_vorbis_assert_fail(const char* expr, const char* file, int line, const char* function);
#define __assert_fail(...) cr_vorbis_assert_fail(__VA_ARGS__)
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define stb_vorbis_get_info cr_vorbis_get_info
#define stb_vorbis_get_comment cr_vorbis_get_comment
#define stb_vorbis_get_error cr_vorbis_get_error
#define stb_vorbis_close cr_vorbis_close
#define stb_vorbis_get_sample_offset cr_vorbis_get_sample_offset
#define stb_vorbis_get_file_offset cr_vorbis_get_file_offset
#define stb_vorbis_open_pushdata cr_vorbis_open_pushdata
#define stb_vorbis_decode_frame_pushdata cr_vorbis_decode_frame_pushdata
#define stb_vorbis_flush_pushdata cr_vorbis_flush_pushdata
#define stb_vorbis_decode_filename cr_vorbis_decode_filename
#define stb_vorbis_decode_memory cr_vorbis_decode_memory
#define stb_vorbis_open_memory cr_vorbis_open_memory
#define stb_vorbis_open_filename cr_vorbis_open_filename
#define stb_vorbis_open_file cr_vorbis_open_file
#define stb_vorbis_open_file_section cr_vorbis_open_file_section
#define stb_vorbis_seek_frame cr_vorbis_seek_frame
#define stb_vorbis_seek cr_vorbis_seek
#define stb_vorbis_seek_start cr_vorbis_seek_start
#define stb_vorbis_stream_length_in_samples cr_vorbis_stream_length_in_samples
#define stb_vorbis_stream_length_in_seconds cr_vorbis_stream_length_in_seconds
#define stb_vorbis_get_frame_float cr_vorbis_get_frame_float
#define stb_vorbis_get_frame_short_interleaved cr_vorbis_get_frame_short_interleaved
#define stb_vorbis_get_frame_short cr_vorbis_get_frame_short
#define stb_vorbis_get_samples_float_interleaved cr_vorbis_get_samples_float_interleaved
#define stb_vorbis_get_samples_float cr_vorbis_get_samples_float
#define stb_vorbis_get_samples_short_interleaved cr_vorbis_get_samples_short_interleaved
#define stb_vorbis_get_samples_short cr_vorbis_get_samples_short
// The decoder floors only to size a codebook (the dim-th root of its entries), converting the
// result to int: for a hostile dimension that is infinite or NaN, out of int's range (and a
// trap in WebAssembly). Kept inside 2^30 either way, the decoder's own range checks then refuse
// the codebook; in-range values are unchanged. <math.h> is read first, under its own names.
#include <math.h>
static double cr_vorbis_floor(double x) {
  constexpr double kLimit = 1 << 30;
  if (!(x == x)) return 0;
  return floor(x < -kLimit ? -kLimit : x > kLimit ? kLimit : x);
}
#define floor(x) cr_vorbis_floor(x)
#include <stb_vorbis.h>
#undef floor
#undef __assert_fail

#include "platform/audio/sound.h"

namespace {
// Thrown by a failed assertion of the decoder, caught by Guarded. An exception rather than a
// long jump: the browser build has no long jumps, and unwinding is defined for C++ frames.
struct DecoderAssertion {};
thread_local bool guarded = false;
}  // namespace

void cr_vorbis_assert_fail(const char*, const char*, int, const char*) {
  // Every decoder call runs under a guard (Guarded below); without one there is nowhere safe
  // to go on.
  if (!guarded) abort();
  throw DecoderAssertion{};
}

namespace {
// The decoder's memory for one file: its tables take about 170 KB for the default level's
// sounds and 220 KB for stereo at 96 kHz and the highest quality.
constexpr int kArenaBytes = 2 << 20;

// What the decoder makes of one file; a failed assertion unwinds out of the middle of it.
struct DecodeJob {
  const unsigned char* data = nullptr;
  int size = 0;
  stb_vorbis_alloc arena{};
  float maxSeconds = 0;
  int16_t* samples = nullptr;  // set by the caller between the two passes
  // Results.
  stb_vorbis* v = nullptr;
  int openError = 0;
  stb_vorbis_info info{};
  unsigned frames = 0;
  int got = 0;
};

void Open(DecodeJob& job) {
  job.v = stb_vorbis_open_memory(job.data, job.size, &job.openError, &job.arena);
  if (!job.v) return;
  job.info = stb_vorbis_get_info(job.v);
  job.frames = stb_vorbis_stream_length_in_samples(job.v);
}

void Decode(DecodeJob& job) {
  // Every channel as floats, in blocks, then the mean of them converted here: the decoder's
  // own mixdown into one channel fails an assertion for stereo, and its conversion to 16 bits
  // overflows a signed sum for the wild values a broken stream decodes to. One rule here is
  // the same in every run mode.
  const int channels = job.info.channels;
  constexpr int kBlock = 1024;
  float block[kBlock * 2];
  job.got = 0;
  while (static_cast<unsigned>(job.got) < job.frames) {
    const int want = static_cast<int>(std::min<unsigned>(kBlock, job.frames - static_cast<unsigned>(job.got)));
    const int n = stb_vorbis_get_samples_float_interleaved(job.v, channels, block, want * channels);
    if (n <= 0) break;
    for (int i = 0; i < n; ++i) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += block[i * channels + c];
      const float mean = sum / static_cast<float>(channels);
      // NaN fails both comparisons and becomes silence.
      const float clamped = mean > 1.0f ? 1.0f : mean < -1.0f ? -1.0f : mean == mean ? mean : 0.0f;
      job.samples[job.got + i] = static_cast<int16_t>(std::lrint(clamped * 32767.0f));
    }
    job.got += n;
  }
}

// The stream's comment header, gathered from its pages as the decoder reads it, and checked
// for what the decoder trusts: it allocates and copies every length it finds there without
// comparing it with the packet (a length running past the packet writes before its block), and
// a comment list its memory cannot hold leaves a list it then walks. Those pages also have to
// lie inside the bytes. False with what was found.
// Up to the file cap: cover art in the comments is common. The decoder keeps every comment, so
// its arena grows by what the header holds (commentBytes).
constexpr size_t kMaxCommentBytes = 16u << 20;

bool CheckCommentHeader(const std::string& bytes, std::string& found, size_t& commentBytes) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  struct Page {
    size_t segments = 0, table = 0, body = 0;
    bool continued = false;
  } page;
  const auto readPage = [&](size_t at) {
    if (at > n || n - at < 27 || memcmp(d + at, "OggS", 4) != 0) return false;
    page = {d[at + 26], at + 27, at + 27 + d[at + 26], (d[at + 5] & 1) != 0};
    return page.segments > 0 && n - page.table >= page.segments;
  };
  if (!readPage(0)) return found = "data that is not Ogg Vorbis", false;
  size_t at = page.body;
  for (size_t s = 0; s < page.segments; ++s) at += d[page.table + s];
  std::string packet;
  if (!readPage(at)) return found = "a Vorbis stream cut short in its headers", false;
  at = page.body;
  for (size_t s = 0;;) {
    if (s == page.segments) {
      if (!readPage(at) || !page.continued) return found = "a Vorbis stream cut short in its headers", false;
      at = page.body;
      s = 0;
    }
    const size_t len = d[page.table + s++];
    if (n - at < len) return found = "a Vorbis stream cut short in its headers", false;
    if (packet.size() + len > kMaxCommentBytes)
      return found = "a Vorbis comment header larger than " + std::to_string(kMaxCommentBytes >> 20) + " MB", false;
    packet.append(bytes, at, len);
    at += len;
    if (len < 255) break;
  }
  if (packet.size() < 7 || packet.compare(0, 7, "\x03vorbis") != 0) return found = "data that is not Ogg Vorbis", false;
  size_t k = 7;
  // A little-endian 32-bit number at k, moved past.
  const auto number = [&](uint32_t& v) {
    if (packet.size() - k < 4) return false;
    v = 0;
    for (int b = 3; b >= 0; --b) v = v << 8 | static_cast<unsigned char>(packet[k + static_cast<size_t>(b)]);
    k += 4;
    return true;
  };
  // A length and the string it measures, both inside the packet, moved past.
  const auto string = [&] {
    uint32_t len = 0;
    if (!number(len) || len > packet.size() - k) return false;
    k += len;
    return true;
  };
  uint32_t count = 0;
  bool ok = string() && number(count) && count <= (packet.size() - k) / 4;  // the vendor, the count
  for (uint32_t c = 0; ok && c < count; ++c) ok = string();
  if (!ok || k >= packet.size()) return found = "a Vorbis comment header whose lengths run past it", false;
  // Each comment copied with its end byte and a pointer to it, each block rounded up.
  commentBytes = packet.size() + (static_cast<size_t>(count) + 1) * 24;
  return true;
}

// The third packet of the stream (the setup header), gathered across its pages; false when
// the pages do not hold it whole (the decoder then refuses the stream itself).
bool SetupPacket(const std::string& bytes, std::string& packet) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  constexpr size_t kMaxSetupBytes = 4u << 20;
  int index = 0;
  std::string current;
  for (size_t at = 0; at <= n && n - at >= 27 && memcmp(d + at, "OggS", 4) == 0;) {
    const size_t segments = d[at + 26], table = at + 27;
    if (n - table < segments) return false;
    size_t body = table + segments;
    for (size_t s = 0; s < segments; ++s) {
      const size_t len = d[table + s];
      if (n - body < len || current.size() + len > kMaxSetupBytes) return false;
      current.append(bytes, body, len);
      body += len;
      if (len < 255) {
        if (index == 2) {
          packet = std::move(current);
          return true;
        }
        ++index;
        current.clear();
      }
    }
    at = body;
  }
  return false;
}

// Reads the setup header's codebooks as the decoder will, for what it computes unchecked: a
// codebook of lookup type 1 takes the dim-th root of its entry count and raises numbers to
// the dim-th power, converting the results to int, out of range (and a trap in WebAssembly)
// for a dimension of 0 or one too large for its entries. Such codebooks are refused; any other
// fault of the header is the decoder's to find.
bool CheckCodebooks(const std::string& bytes, std::string& found) {
  std::string packet;
  if (!SetupPacket(bytes, packet) || packet.size() < 7 || packet.compare(0, 7, "\x05vorbis") != 0) return true;
  size_t bit = 7 * 8;
  const size_t bits = packet.size() * 8;
  bool ended = false;
  const auto read = [&](int count) -> uint32_t {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i, ++bit) {
      if (bit >= bits) {
        ended = true;
        return 0;
      }
      v |= static_cast<uint32_t>((static_cast<unsigned char>(packet[bit >> 3]) >> (bit & 7)) & 1u) << i;
    }
    return v;
  };
  const auto ilog = [](uint32_t x) {
    int n = 0;
    while (x) ++n, x >>= 1;
    return n;
  };
  const uint32_t books = read(8) + 1;
  for (uint32_t b = 0; b < books && !ended; ++b) {
    if (read(24) != 0x564342) return true;
    const uint32_t dims = read(16), entries = read(24);
    if (read(1)) {  // ordered
      uint32_t entry = 0;
      read(5);
      while (entry < entries && !ended) entry += read(ilog(entries - entry));
      if (entry > entries) return true;
    } else {
      const bool sparse = read(1) != 0;
      for (uint32_t e = 0; e < entries && !ended; ++e)
        if (!sparse || read(1)) read(5);
    }
    const uint32_t type = read(4);
    if (type == 0) continue;
    if (type > 2) return true;
    read(32), read(32);
    const int valueBits = static_cast<int>(read(4)) + 1;
    read(1);
    uint64_t values = static_cast<uint64_t>(entries) * dims;
    if (type == 1) {
      // The decoder's own arithmetic, in double so that nothing here leaves its range.
      const double r = dims == 0 ? HUGE_VAL : std::floor(std::exp(static_cast<float>(std::log(static_cast<float>(entries))) / dims));
      if (!(r <= INT_MAX) || !(std::pow(r + 1, dims) <= INT_MAX) || !(std::pow(r, dims) <= INT_MAX)) {
        found = "a Vorbis codebook of " + std::to_string(entries) + " entries in " + std::to_string(dims) +
                " dimensions, beyond what its decoder computes";
        return false;
      }
      values = static_cast<uint64_t>(r) + (std::pow(r + 1, dims) <= entries ? 1 : 0);
    }
    bit += static_cast<size_t>(std::min<uint64_t>(values * static_cast<uint64_t>(valueBits), bits));
  }
  return true;
}

// Runs one step of the decoder; false when it failed an assertion. The decoder's memory is the
// caller's arena, so unwinding out of it leaks nothing.
bool Guarded(void (*step)(DecodeJob&), DecodeJob& job) {
  guarded = true;
  try {
    step(job);
  } catch (const DecoderAssertion&) {
    guarded = false;
    return false;
  }
  guarded = false;
  return true;
}
}  // namespace

namespace {
// Fingerprints of the files that decoded whole in this process.
std::mutex decodedMutex;
std::unordered_set<uint64_t> decodedFiles;

uint64_t Fingerprint(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ULL ^ bytes.size();
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}
bool KnownToDecode(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(decodedMutex);
  return decodedFiles.count(Fingerprint(bytes)) != 0;
}
void Remember(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(decodedMutex);
  decodedFiles.insert(Fingerprint(bytes));
}
}  // namespace

bool DecodeOggVorbis(const std::string& bytes, Sound& out, float maxSeconds, std::string& found,
                     bool samples) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    found = "data that is not Ogg Vorbis";
    return false;
  }
  size_t commentBytes = 0;
  if (!CheckCommentHeader(bytes, found, commentBytes) || !CheckCodebooks(bytes, found)) return false;
  // Not cleared: the decoder clears what it needs, as it would with memory from malloc.
  const size_t arenaBytes = kArenaBytes + commentBytes;
  const std::unique_ptr<char[]> arena(new char[arenaBytes]);
  DecodeJob job;
  job.data = reinterpret_cast<const unsigned char*>(bytes.data());
  job.size = static_cast<int>(bytes.size());
  job.arena.alloc_buffer = arena.get();
  job.arena.alloc_buffer_length_in_bytes = static_cast<int>(arenaBytes);
  job.maxSeconds = maxSeconds;
  if (!Guarded(&Open, job)) {
    found = "a Vorbis stream that does not decode";
    return false;
  }
  if (!job.v) {
    found = job.openError == VORBIS_outofmem ? "a Vorbis stream needing more than " +
                                                   std::to_string(kArenaBytes >> 20) + " MB to decode"
                                             : std::string("data that is not Ogg Vorbis");
    return false;
  }
  const stb_vorbis_info& info = job.info;
  if (info.channels < 1 || info.channels > 2) {
    found = std::to_string(info.channels) + " channels";
    return false;
  }
  if (info.sample_rate < 8000 || info.sample_rate > 96000) {
    found = "Vorbis at " + std::to_string(info.sample_rate) + " Hz";
    return false;
  }
  const unsigned frames = job.frames;
  if (frames == 0 || static_cast<float>(frames) > maxSeconds * static_cast<float>(info.sample_rate)) {
    found = frames == 0 ? std::string("no samples")
                        : "a sound of " + std::to_string(frames / info.sample_rate) + " s";
    return false;
  }
  out.sampleRate = static_cast<int>(info.sample_rate);
  if (!samples && !KnownToDecode(bytes)) {
    // Kept encoded, but decoded once all the same: a run that plays nothing must refuse what
    // a player's run would. The verdict is kept for the process, so a reload costs nothing.
    Sound scratch;
    if (!DecodeOggVorbis(bytes, scratch, maxSeconds, found, true)) return false;
    Remember(bytes);
  }
  if (!samples) {
    out.samples.clear();
    out.encoded = bytes;
    out.encodedFrames = frames;
    return true;
  }
  out.samples.assign(frames, 0);
  job.samples = out.samples.data();
  if (!Guarded(&Decode, job) || job.got <= 0) {
    found = "a Vorbis stream that does not decode";
    out.samples.clear();
    return false;
  }
  out.samples.resize(static_cast<size_t>(job.got));
  return true;
}
