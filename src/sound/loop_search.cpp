#include "sound/loop_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "sound/frames.hpp"
#include "sound/level_crossings.hpp"
#include "sound/loop_click.hpp"
#include "sound/loop_seam.hpp"

namespace rondo {

namespace {

constexpr std::size_t read_block = 65536;
constexpr std::size_t envelope_limit = 32768;
constexpr std::size_t end_count = 256;
// Pairs of a start and an end tried at most, shared among the ends: an end whose level the
// audio crosses more often has every n-th crossing tried, so that the time follows the length
// of the file and not how often its waveform turns.
constexpr std::uint64_t pair_budget = std::uint64_t{1} << 20;
// The attack is over once the level comes within 6 dB of the peak, and the sustain ends where
// the level has fallen 40 dB below it for good. A loop that starts while the level still rises
// has a worse seam than one after it, so the search itself keeps away from what is left of the
// attack.
constexpr double attack_level = 0.50118723362727229;  // 10^(-6/20)
constexpr std::uint64_t smoothing_windows = 10;       // of 10 ms: the envelope's resolution
constexpr double sustain_floor = 0.01;                // 10^(-40/20)
constexpr double within_one_db = 1.2589254117941673;  // 10^(1/10), a ratio of powers
constexpr std::uint64_t end_zone_tenths = 3;          // the ends lie in the last 30%
constexpr std::size_t partial_sum = 16;               // frames summed between checks
constexpr std::uint64_t refine_reach = 256;           // frames each end of the loop chosen may move
// Loops measured for a clean wrap before the first one is given, clicking or not: each reads the
// loop once, and all of them together read no more frames than the signal holds.
constexpr std::size_t clean_tries = 64;

// The envelope's energy per block of `block` frames, in no more than envelope_limit blocks: when
// it fills, neighbours merge and the block doubles, so a file of any length fits.
struct envelope {
  std::uint64_t frames;  // those the signal turned out to hold
  std::uint64_t block;
  std::vector<double> energy;
  std::vector<std::uint64_t> counts;

  // The energy of the frames before block `index`.
  std::vector<double> running() const {
    std::vector<double> before(energy.size() + 1, 0.0);
    for (std::size_t i = 0; i < energy.size(); ++i) {
      before[i + 1] = before[i] + energy[i];
    }
    return before;
  }
};

// Hands `use` the frames [first, stop) a block at a time, read into `buffer`, which grows to
// no more than a block and is kept for the next call. Where the signal ends before `stop`, it
// stops after the frames there are; returns where it stopped.
template <typename Use>
std::uint64_t read_blocks(const frame_reader& read, std::uint64_t first, std::uint64_t stop,
                          std::vector<double>& buffer, Use use) {
  if (first >= stop) {
    return first;
  }
  const auto most = static_cast<std::size_t>(std::min<std::uint64_t>(read_block, stop - first));
  if (buffer.size() < most) {
    buffer.resize(most);
  }
  std::uint64_t at = first;
  while (at < stop) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(read_block, stop - at));
    const std::span<double> part = std::span(buffer).first(count);
    const std::size_t held = std::min(read(at, part), count);
    use(std::span<const double>(part.first(held)));
    at += held;
    if (held < count) {
      break;
    }
  }
  return at;
}

// The one pass that reads up to where the signal ends, whatever `frames` says: the rest of the
// search stays within the frames it found.
envelope measure_envelope(std::uint64_t frames, std::uint64_t window, const frame_reader& read) {
  envelope result{0, window, {}, {}};
  std::vector<double> buffer;
  double energy = 0.0;
  std::uint64_t in_block = 0;
  result.frames = read_blocks(read, 0, frames, buffer, [&](std::span<const double> part) {
    for (const double value : part) {
      energy += value * value;
      if (++in_block == result.block) {
        result.energy.push_back(energy);
        result.counts.push_back(in_block);
        energy = 0.0;
        in_block = 0;
        if (result.energy.size() == envelope_limit) {
          for (std::size_t i = 0; i < envelope_limit / 2; ++i) {
            result.energy[i] = result.energy[2 * i] + result.energy[2 * i + 1];
            result.counts[i] = result.counts[2 * i] + result.counts[2 * i + 1];
          }
          result.energy.resize(envelope_limit / 2);
          result.counts.resize(envelope_limit / 2);
          result.block *= 2;
        }
      }
    }
  });
  if (in_block > 0) {
    result.energy.push_back(energy);
    result.counts.push_back(in_block);
  }
  return result;
}

// After the attack, up to where the level falls away; nullopt for silence.
std::optional<frame_range> sustained_part(const envelope& level, std::uint64_t frames,
                                          std::uint64_t window) {
  // The level over 100 ms around each block: a low note's period is longer than a block, and
  // the level of a single block follows its waveform, not its envelope.
  const auto reach = static_cast<std::size_t>(std::max<std::uint64_t>(
                         1, (smoothing_windows * window + level.block / 2) / level.block)) /
                     2;
  std::vector<double> rms(level.energy.size());
  for (std::size_t i = 0; i < rms.size(); ++i) {
    const std::size_t first = i - std::min(i, reach);
    const std::size_t stop = std::min(rms.size(), i + reach + 1);
    double energy = 0.0;
    std::uint64_t count = 0;
    for (std::size_t j = first; j < stop; ++j) {
      energy += level.energy[j];
      count += level.counts[j];
    }
    rms[i] = std::sqrt(energy / static_cast<double>(count));
  }
  const double peak = rms.empty() ? 0.0 : *std::max_element(rms.begin(), rms.end());
  if (!(peak > 0.0)) {
    return std::nullopt;
  }
  const auto attack = static_cast<std::uint64_t>(
      std::find_if(rms.begin(), rms.end(), [&](double r) { return r >= peak * attack_level; }) -
      rms.begin());
  const auto held =
      static_cast<std::uint64_t>(rms.rend() - std::find_if(rms.rbegin(), rms.rend(), [&](double r) {
                                   return r >= peak * sustain_floor;
                                 }));
  const std::uint64_t from = (attack + 2) * level.block;
  const std::uint64_t to = std::min(held * level.block, frames) - 1;
  if (from > to) {
    return std::nullopt;
  }
  return frame_range{from, to};
}

struct loop_end {
  std::uint64_t last = 0;
  std::vector<double> tail;          // the loop's last W frames
  double energy_through = 0.0;       // the energy of every frame up to and including `last`
  std::uint64_t earliest_start = 0;  // the loop no longer than the longest allowed
  std::uint64_t latest_start = 0;
  std::uint64_t crossings = 0;  // of its level, in its direction, between the two
  std::uint64_t every = 1;      // of those crossings, the starts tried
  std::uint64_t skipped = 0;    // crossings since the last start tried, counted down from every
  double record = std::numeric_limits<double>::infinity();
  // Each start that did better than every earlier start with this end: the earliest start
  // whose seam is within any bound is among them.
  std::vector<std::pair<std::uint64_t, double>> records;
};

class searcher {
 public:
  searcher(std::uint64_t frames, std::uint32_t rate, const frame_reader& read,
           std::uint64_t longest)
      : rate_{rate},
        window_{frames_for_ms(seam_window_ms, rate)},
        shortest_{shortest_found_loop(rate)},
        longest_{longest},
        read_{read},
        level_{measure_envelope(frames, window_, read)},
        frames_{level_.frames},
        before_block_{level_.running()} {}

  std::optional<found_loop> search(std::optional<frame_range> range) {
    const std::optional<frame_range> part =
        range ? range : sustained_part(level_, frames_, window_);
    if (!part || frames_ < 2) {
      return std::nullopt;
    }
    // Every start tried has W frames before it and one more, for its slope.
    const std::uint64_t from = std::max(part->from, window_ + 1);
    const std::uint64_t to = std::min(part->to, frames_ - 1);
    if (from > to || to - from + 1 < shortest_ || longest_ < shortest_) {
      return std::nullopt;
    }
    place_ends(from, to);
    if (ends_.empty()) {
      return std::nullopt;
    }
    // No start before the earliest end's earliest is read.
    const std::uint64_t first = std::max(from, ends_.front().earliest_start);
    scan(first, ends_.back().latest_start,
         [&](loop_end& end, std::uint64_t, double, std::span<const double>) { ++end.crossings; });
    const std::uint64_t each = std::max<std::uint64_t>(16, pair_budget / ends_.size());
    for (loop_end& end : ends_) {
      end.every = std::max<std::uint64_t>(1, (end.crossings + each - 1) / each);
    }
    scan(first, ends_.back().latest_start,
         [&](loop_end& end, std::uint64_t start, double energy, std::span<const double> before) {
           // The first crossing and every every-th after it, without a division each.
           if (end.skipped == 0) {
             end.skipped = end.every;
             try_pair(end, start, energy, before);
           }
           --end.skipped;
         });
    return choose();
  }

 private:
  double energy_before(std::uint64_t position) {
    const std::uint64_t block =
        std::min<std::uint64_t>(position / level_.block, before_block_.size() - 1);
    double energy = before_block_[static_cast<std::size_t>(block)];
    read_blocks(read_, block * level_.block, position, block_, [&](std::span<const double> part) {
      for (const double value : part) {
        energy += value * value;
      }
    });
    return energy;
  }

  // Ends spread evenly over the last 30% of the range, sorted by the level of their last frame.
  void place_ends(std::uint64_t from, std::uint64_t to) {
    const std::uint64_t lowest =
        std::max(from + shortest_ - 1, to - (to - from) * end_zone_tenths / 10);
    if (lowest > to) {
      return;
    }
    const std::uint64_t span = to - lowest;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(end_count, span + 1));
    from_ = from;
    to_ = to;
    lowest_end_ = lowest;
    end_spacing_ = count > 1 ? span / (count - 1) : 0;
    std::vector<double> frames(static_cast<std::size_t>(window_) + 1);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t last = count == 1 ? lowest : lowest + span * i / (count - 1);
      read_(last - window_, frames);
      loop_end& end = ends_.emplace_back();
      end.last = last;
      end.latest_start = last + 1 - shortest_;
      end.earliest_start = last + 1 - std::min(last + 1, longest_);
      end.tail.assign(frames.begin() + 1, frames.end());
      end.energy_through = energy_before(last + 1);
      const double level = frames.back();
      levels_.add(level, level >= frames[frames.size() - 2], ends_.size() - 1);
    }
    levels_.sort();
  }

  // Where the audio crosses an end's level between frames q and q + 1, going its way, the
  // loop starts at q + 1 or at q + 2: the one whose frame before the start lies nearer that
  // level. Calls use(end, start, the energy before it, the W frames before it) for each, in the
  // order of the starts, from first_start to last_start and no later than the end's latest
  // start.
  template <typename Use>
  void scan(std::uint64_t first_start, std::uint64_t last_start, Use use) {
    const std::uint64_t first = first_start - window_ - 1;
    double energy = energy_before(first);
    const auto keep = static_cast<std::size_t>(window_) + 1;
    std::vector<double> buffer(keep + read_block);
    std::uint64_t base = first;  // the position of buffer[0]
    std::size_t filled = 0;
    level_crossings::walker walk(levels_);
    for (std::uint64_t position = first; position < last_start;) {
      if (filled == buffer.size()) {
        std::copy(buffer.end() - static_cast<std::ptrdiff_t>(keep), buffer.end(), buffer.begin());
        base += buffer.size() - keep;
        filled = keep;
      }
      const auto count = static_cast<std::size_t>(
          std::min<std::uint64_t>(buffer.size() - filled, last_start - (base + filled)));
      read_(base + filled, std::span(buffer).subspan(filled, count));
      filled += count;
      // `position` is q + 1: the energy is that before it, the frames up to it are in the buffer.
      for (; position < base + filled; ++position) {
        const auto at = static_cast<std::size_t>(position - base);
        const double here = buffer[at];
        const level_crossings::crossing crossed = walk.step(here);
        if (position >= first_start) {
          const double before = buffer[at - 1];
          for (const auto& [_, index] : crossed) {
            loop_end& end = ends_[index];
            const double level = end.tail.back();
            const bool later = std::fabs(here - level) < std::fabs(before - level);
            const std::uint64_t start = later ? position + 1 : position;
            if (start >= end.earliest_start && start <= end.latest_start) {
              use(end, start, later ? energy + here * here : energy,
                  std::span<const double>(buffer).subspan(at - window_ + (later ? 1 : 0),
                                                          keep - 1));
            }
          }
        }
        energy += here * here;
      }
    }
  }

  void try_pair(loop_end& end, std::uint64_t start, double energy, std::span<const double> before) {
    const double loop_energy = end.energy_through - energy;
    if (!(loop_energy > 0.0)) {
      return;
    }
    const auto length = static_cast<double>(end.last - start + 1);
    const double scale = static_cast<double>(window_) * loop_energy / length;
    const double bound = std::min(end.record, best_ * within_one_db) * scale;
    double sum = 0.0;
    std::size_t k = 0;
    while (k < before.size() && sum <= bound) {
      const std::size_t stop = std::min(before.size(), k + partial_sum);
      for (; k < stop; ++k) {
        const double difference = end.tail[k] - before[k];
        sum += difference * difference;
      }
    }
    if (sum > bound) {
      return;
    }
    const double ratio = sum / scale;
    if (ratio < end.record) {
      end.record = ratio;
      end.records.emplace_back(start, ratio);
      best_ = std::min(best_, ratio);
    }
  }

  // Of the starts of each end within 1 dB of the best seam found, the one that gives the longest
  // loop (the earliest of equally long ones), refined. Where that one clicks, the next longest,
  // then the best start of each end beyond the slack, best first, until one does not: a loop that
  // clicks is given only where none of those tried is clean.
  std::optional<found_loop> choose() {
    struct candidate {
      std::uint64_t start;
      std::uint64_t last;
      double ratio;
    };
    std::vector<candidate> within;
    std::vector<candidate> beyond;
    for (const loop_end& end : ends_) {
      const auto good = std::find_if(end.records.begin(), end.records.end(), [&](const auto& r) {
        return r.second <= best_ * within_one_db;
      });
      // Each record after the first within the slack starts later and is better still.
      for (auto r = good; r != end.records.end(); ++r) {
        within.push_back({r->first, end.last, r->second});
      }
      if (good == end.records.end() && !end.records.empty()) {
        beyond.push_back({end.records.back().first, end.last, end.records.back().second});
      }
    }
    std::ranges::stable_sort(within, [](const candidate& a, const candidate& b) {
      const std::uint64_t a_length = a.last - a.start;
      const std::uint64_t b_length = b.last - b.start;
      return a_length != b_length ? a_length > b_length : a.start < b.start;
    });
    std::ranges::stable_sort(
        beyond, [](const candidate& a, const candidate& b) { return a.ratio < b.ratio; });
    within.insert(within.end(), beyond.begin(), beyond.end());
    std::optional<found_loop> first;
    std::uint64_t measured = 0;
    for (std::size_t i = 0; i < std::min(within.size(), clean_tries); ++i) {
      const std::uint64_t frames = within[i].last - within[i].start + 1;
      if (first && measured + frames > frames_) {
        break;
      }
      measured += frames;
      found_loop loop = refined({within[i].start, within[i].last, 0.0});
      const std::optional<double> click = measure(loop);
      if (!click || *click <= clean_click_db) {
        return loop;
      }
      if (!first) {
        first = loop;
      }
    }
    return first;
  }

  // The ends tried lie apart: the loop chosen moves, each of its ends by up to half that
  // distance, to where its seam is lowest (the longer, then the earlier, of equal ones).
  found_loop refined(found_loop loop) {
    const std::uint64_t reach = std::min<std::uint64_t>(refine_reach, end_spacing_ / 2);
    if (reach == 0) {
      return loop;
    }
    const std::uint64_t first_start = std::max(from_, loop.start - std::min(loop.start, reach));
    const std::uint64_t first_last = std::max(lowest_end_, loop.last - reach);
    const std::uint64_t last_last = std::min(to_, loop.last + reach);
    const auto window = static_cast<std::size_t>(window_);
    // The frames before each start tried and each end's tail, and the energy before each.
    std::vector<double> starts(static_cast<std::size_t>(loop.start + reach - first_start) + window);
    read_(first_start - window_, starts);
    std::vector<double> tails(static_cast<std::size_t>(last_last - first_last) + window);
    read_(first_last + 1 - window_, tails);
    // frames[W + i - 1] is the frame before position first + i.
    const auto energies_before = [&](std::uint64_t first, const std::vector<double>& frames) {
      std::vector<double> energy(frames.size() - window + 1);
      energy[0] = energy_before(first);
      for (std::size_t i = 1; i < energy.size(); ++i) {
        energy[i] = energy[i - 1] + frames[window + i - 1] * frames[window + i - 1];
      }
      return energy;
    };
    const std::vector<double> energy_at_start = energies_before(first_start, starts);
    const std::vector<double> energy_through = energies_before(first_last + 1, tails);
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t e = 0; e < energy_through.size(); ++e) {
      const std::uint64_t last = first_last + e;
      for (std::size_t b = 0; b < energy_at_start.size(); ++b) {
        const std::uint64_t start = first_start + b;
        if (last + 1 < start + shortest_) {
          break;
        }
        if (last - start + 1 > longest_) {
          continue;
        }
        const double loop_energy = energy_through[e] - energy_at_start[b];
        if (!(loop_energy > 0.0)) {
          continue;
        }
        const auto length = static_cast<double>(last - start + 1);
        const double scale = static_cast<double>(window_) * loop_energy / length;
        const double bound = best * scale;
        double sum = 0.0;
        for (std::size_t k = 0; k < window && sum <= bound; ++k) {
          const double difference = tails[e + k] - starts[b + k];
          sum += difference * difference;
        }
        const double ratio = sum / scale;
        const std::uint64_t old_length = loop.last - loop.start + 1;
        if (ratio < best ||
            (ratio == best && (last - start + 1 > old_length ||
                               (last - start + 1 == old_length && start < loop.start)))) {
          best = ratio;
          loop.start = start;
          loop.last = last;
        }
      }
    }
    return loop;
  }

  // The loop's seam, by its one definition, into `loop`, and the step at its wrap on the levels
  // of 16 bits its frames round to, in one read.
  std::optional<double> measure(found_loop& loop) {
    seam_meter seam(rate_, loop.start, loop.last);
    click_meter click(loop.start, loop.last);
    std::uint64_t at = seam.first_frame();
    read_blocks(read_, at, loop.last + 1, block_, [&](std::span<const double> part) {
      seam.add(part);
      rounded_.resize(part.size());
      std::ranges::transform(part, rounded_.begin(), [](double x) {
        return static_cast<std::int16_t>(std::clamp(std::round(x * 32768.0), -32768.0, 32767.0));
      });
      click.add_at(at, rounded_);
      at += part.size();
    });
    loop.seam_db = seam.seam_db().value_or(seam_floor_db);
    return click.click_db();
  }

  std::uint32_t rate_;
  std::uint64_t window_;
  std::uint64_t shortest_;
  std::uint64_t longest_;
  const frame_reader& read_;
  envelope level_;
  std::uint64_t frames_;
  std::vector<double> before_block_;
  std::vector<double> block_;          // what energy_before() and measure() read into
  std::vector<std::int16_t> rounded_;  // one block of measure()'s, rounded
  std::vector<loop_end> ends_;
  level_crossings levels_;
  std::uint64_t from_ = 0;
  std::uint64_t to_ = 0;
  std::uint64_t lowest_end_ = 0;
  std::uint64_t end_spacing_ = 0;
  double best_ = std::numeric_limits<double>::infinity();
};

}  // namespace

std::uint64_t shortest_found_loop(std::uint32_t rate) {
  return (std::uint64_t{rate} + 9) / 10;
}

std::optional<found_loop> find_loop(std::uint64_t frames, std::uint32_t rate,
                                    const frame_reader& read, std::optional<frame_range> range,
                                    std::uint64_t longest) {
  if (frames_for_ms(seam_window_ms, rate) == 0) {
    return std::nullopt;
  }
  return searcher(frames, rate, read, longest).search(range);
}

}  // namespace rondo
