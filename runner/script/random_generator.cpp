// The WELL512a generator and its seed fills. All arithmetic is on unsigned 32-bit words,
// so every shift and product wraps as the recurrence requires.
#include "runner/script/random_generator.h"

#include <chrono>

namespace {

constexpr uint32_t kLcgMultiplier = 214013;
constexpr uint32_t kLcgIncrement = 2531011;

// The fill both seedings share: a linear congruential sequence, each step reduced by
// `reduce` before it feeds the next.
template <typename Reduce>
constexpr RandomState FilledState(uint32_t seed, Reduce reduce) {
  RandomState state{};
  uint32_t x = seed;
  for (uint32_t& word : state.words) {
    x = x * kLcgMultiplier + kLcgIncrement;
    x = reduce(x);
    word = x;
  }
  state.position = 0;
  state.seed = seed;
  return state;
}

constexpr uint32_t Reduce16(uint32_t x) { return x >> 16; }
constexpr uint32_t Reduce31(uint32_t x) { return x & 0x7FFFFFFF; }

// A game that never seeds draws the sequence of seed 0 on every run.
RandomState g_Random = FilledState(0, Reduce16);
bool g_SeedReadOnly = false;

// The reading taken when timing started: the raw counter and the moment it was read.
struct TimingStart {
  std::chrono::steady_clock::time_point moment = std::chrono::steady_clock::now();
  int64_t rawCounter = moment.time_since_epoch().count();
};
const TimingStart& TimingStartReading() {
  static const TimingStart start;
  return start;
}
[[maybe_unused]] const TimingStart& g_TimingStartedAtLoad = TimingStartReading();

}  // namespace

uint32_t Random_Next() {
  uint32_t* s = g_Random.words;
  uint32_t i = g_Random.position;
  uint32_t a = s[i];
  uint32_t c = s[(i + 13) & 15];
  const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
  c = s[(i + 9) & 15];
  c ^= c >> 11;
  a = s[i] = b ^ c;
  const uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
  i = (i + 15) & 15;  // one step back
  a = s[i];
  s[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
  g_Random.position = i;
  return s[i];
}

uint32_t Random_IntBelow(int32_t n) {
  // The magnitude through unsigned arithmetic: |INT32_MIN| does not fit an int32.
  const uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  return Random_Next() % magnitude;
}

int64_t Random_Int64(int64_t n) {
  const uint64_t low = Random_Next();
  const uint64_t high = Random_Next() & 0x7FFFFFFFu;
  const uint64_t v = (high << 32) | low;
  const uint64_t magnitude = n < 0 ? 0ull - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const uint64_t r = v % magnitude;  // below 2^63, so it and its negation fit
  return n > 0 ? static_cast<int64_t>(r) : -static_cast<int64_t>(r);
}

double Random_Real(double x) {
  const double unit = static_cast<double>(Random_Next()) * (1.0 / 4294967296.0);
  return x == 1.0 ? unit : unit * x;
}

uint32_t Random_SetSeed(uint32_t seed) {
  g_Random = FilledState(seed, Reduce16);
  return seed;
}

uint32_t Random_SetSeed31(uint32_t seed) {
  g_Random = FilledState(seed, Reduce31);
  return seed;
}

uint32_t Random_GetSeed() { return g_Random.seed; }

void Random_SaveState(RandomState& record) { record = g_Random; }

void Random_RestoreState(const RandomState& record) { g_Random = record; }

void Random_SetSeedReadOnly(bool readOnly) { g_SeedReadOnly = readOnly; }

bool Random_IsSeedReadOnly() { return g_SeedReadOnly; }

uint32_t Random_SeedFromClock() {
  const TimingStart& start = TimingStartReading();
  const auto elapsed = std::chrono::steady_clock::now() - start.moment;
  const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
  const uint64_t t = static_cast<uint64_t>(micros) + static_cast<uint64_t>(start.rawCounter);
  const uint32_t high = static_cast<uint32_t>(t >> 32);
  const uint32_t low = static_cast<uint32_t>(t);
  return (high + low) ^ static_cast<uint32_t>((t >> 16) & 0xFFFF) ^ static_cast<uint32_t>((t << 16) & 0xFFFFFFFFu);
}
