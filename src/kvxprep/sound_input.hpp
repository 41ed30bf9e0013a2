#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bank/played_sample.hpp"
#include "kvxprep/library_reason.hpp"
#include "platform/input_stream.hpp"

// libsndfile's own handle and description types, so that its header stays out of ours.
struct sf_private_tag;
struct SF_INFO;

namespace rondo {

// A loop as the file's instrument data holds it.
struct stored_loop {
  enum class direction : std::uint8_t { none, forward, backward, alternating };
  direction mode;
  std::uint64_t start;
  std::uint64_t end;  // one past the loop's last frame
};

struct sound_info {
  std::uint64_t frames = 0;  // as the file declares them
  std::uint32_t channels = 0;
  std::uint32_t rate = 0;
  // The width of integer PCM samples that are read back exactly; 0 for anything else (floating
  // point, lossy or companded data).
  std::uint32_t integer_bits = 0;
  std::vector<stored_loop> loops;
};

// Data that the decoder could not decode, from `frame` on.
struct input_damage {
  std::uint64_t frame;
  prep_messages::library_reason reason;
};

// The bytes libsndfile reads: a whole file, or one sample of a bank (its 16-bit frames as raw
// PCM, with a 24-bit bank's low bytes woven in as raw 24-bit PCM, or its Ogg Vorbis stream),
// read with seeks from the bank.
class sample_bytes;

// A sound file of any container libsndfile reads, opened through the input stream so that it is
// a regular file and its identity is known; or a sample of a bank, which reads as a mono file of
// its own with the loop it is played with. Frames are read in blocks, from the start or, where
// the format allows it exactly, from any frame.
class sound_input {
 public:
  // The samples of one read block: 1 MiB of doubles, whatever the channel count.
  static constexpr std::size_t block_samples = std::size_t{1} << 17U;

  // Ends with input_not_found, with its cause, when the file cannot be opened, and refuses a file
  // that libsndfile cannot read with a message naming the file and the reason. With a sample,
  // `name` is how messages show it; the frames are those it plays, counted from its first.
  explicit sound_input(const std::string& name, const played_sample* sample = nullptr);
  ~sound_input();
  sound_input(const sound_input&) = delete;
  sound_input& operator=(const sound_input&) = delete;

  const sound_info& info() const { return info_; }
  std::optional<file_identity> identity() const { return stream_->identity(); }

  // The frames of one read block of at most `wanted` frames: however many channels the file
  // declares, a block holds at most block_samples samples, and at least one frame.
  std::size_t block_frames(std::size_t wanted) const;

  // Interleaved frames, as the file holds them, NaN and infinities too; returns how many were
  // read, fewer only at the end, or where the decoder met data it could not decode
  // (damaged_reason() then says why). A read the system fails ends the conversion as a failed
  // read of the file.
  std::size_t read(std::span<double> interleaved);
  // Whether any sample read so far was NaN or infinite: only then are they worth counting.
  bool met_non_finite() const { return met_non_finite_; }
  // Integer samples at 16-bit scale (an 8-bit sample is its level times 256), exact for integer
  // PCM of up to 16 bits.
  std::size_t read(std::span<std::int16_t> interleaved);

  // Where a read of this input first ended with an error of the decoder, and why: reads end
  // there, on every pass. None where every read ended at the end of the data.
  std::optional<input_damage> damage() const { return damage_; }

  // Back to the first frame, for a second pass: the file opened afresh, since a decoder that met
  // damaged data may not seek at all, nor a fresh one seek to a damaged first frame.
  void rewind();

  // Whether a seek lands on exactly the frame asked for, so that frames read after it are those
  // a read from the start gives there: integer and floating-point PCM, in any container,
  // FLAC among them. Lossy data is not.
  bool seeks_exactly() const;
  // Whether the declared frame count is bounded by the file's size: uncompressed PCM whose
  // frames would fit in the file. Anything else may declare any count, and is counted.
  bool count_bounded_by_size() const;
  // Continues reading at `frame`, which must be below the frame count; only where
  // seeks_exactly(), or at frame 0. Also after a read that ended at a broken frame: in a file
  // with damaged data, or where the decoder cannot seek, the frames before it are read from
  // the start.
  void seek(std::uint64_t frame);
  // Whether a seek to `frame` succeeds and a frame can be read there. A failed seek may leave
  // the decoder unable to read on (libFLAC's does), so this is asked of an input opened for it.
  bool holds_frame(std::uint64_t frame);

  // Whether the sound data's chunk declares more than the file holds. libsndfile then counts
  // only the frames there are, and says so only in its log; a file that ends before the frames
  // it declares shows instead as a read that delivers fewer.
  bool declares_more() const;

 private:
  // Whether a seek to the frame lands there.
  bool lands_on(std::uint64_t frame);
  bool reopen();
  // Opens the bytes with libsndfile; false with the reason where it refuses them.
  bool open(SF_INFO& info, prep_messages::library_reason& reason);
  // Reads up to the first frame a sample plays, from a file just opened.
  bool to_first_frame();
  // Of `wanted` frames, those left of the frames a sample plays.
  std::size_t readable(std::size_t wanted) const;
  // Counts a read of `wanted` frames that gave `got`.
  std::size_t took(std::int64_t got, std::size_t wanted);
  // Ends the conversion when the file cannot be read on: with the system's read failure, or the
  // damage met, or the library's reason.
  [[noreturn]] void fail_reading(prep_messages::library_reason reason) const;

  std::string name_;
  std::unique_ptr<input_stream> stream_;
  std::unique_ptr<sample_bytes> bytes_;
  sf_private_tag* file_ = nullptr;
  // A sample's frames within what libsndfile reads: from first_frame_, limit_ of them.
  std::uint64_t first_frame_ = 0;
  std::optional<std::uint64_t> limit_;
  std::uint32_t raw_rate_ = 0;  // raw PCM: the rate libsndfile is told; 0 for a container
  std::uint32_t raw_bits_ = 0;
  int format_ = 0;
  sound_info info_;
  bool met_non_finite_ = false;
  std::optional<input_damage> damage_;
  std::uint64_t position_ = 0;  // the frame the next read gives
  bool stopped_ = false;        // at damaged data: reads give nothing until the next seek
};

}  // namespace rondo
