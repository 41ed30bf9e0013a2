// Writes the frames that libsndfile decodes from a sound file to another file, as interleaved
// doubles in the machine's byte order: the same file then shows whether two builds of the
// libraries decode alike, bit for bit. With --opus, encodes a sound file as Ogg Opus instead.

#include <sndfile.h>

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// Opus, which no other tool at hand writes: the sound file's frames encoded by libsndfile.
int write_opus(const char* from, const char* to) {
  SF_INFO info{};
  SNDFILE* in = sf_open(from, SFM_READ, &info);
  if (in == nullptr) {
    std::fprintf(stderr, "sound_frames: %s: %s\n", from, sf_strerror(nullptr));
    return 1;
  }
  SF_INFO opus{};
  opus.samplerate = info.samplerate;
  opus.channels = info.channels;
  opus.format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
  SNDFILE* out = sf_open(to, SFM_WRITE, &opus);
  if (out == nullptr) {
    std::fprintf(stderr, "sound_frames: %s: %s\n", to, sf_strerror(nullptr));
    sf_close(in);
    return 1;
  }
  std::vector<double> block(static_cast<std::size_t>(4096 * info.channels));
  sf_count_t frames = 0;
  bool written = true;
  while ((frames = sf_readf_double(in, block.data(), 4096)) > 0) {
    written = written && sf_writef_double(out, block.data(), frames) == frames;
  }
  sf_close(in);
  written = sf_close(out) == 0 && written;
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 4 && std::string_view(argv[1]) == "--opus") {
    return write_opus(argv[2], argv[3]);
  }
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: sound_frames SOUND_FILE FRAMES_FILE | --opus SOUND_FILE OPUS_FILE\n");
    return 2;
  }
  SF_INFO info{};
  SNDFILE* sound = sf_open(argv[1], SFM_READ, &info);
  if (sound == nullptr) {
    std::fprintf(stderr, "sound_frames: %s: %s\n", argv[1], sf_strerror(nullptr));
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "sound_frames: cannot write %s\n", argv[2]);
    sf_close(sound);
    return 1;
  }
  std::vector<double> block(static_cast<std::size_t>(4096 * info.channels));
  sf_count_t frames = 0;
  bool written = true;
  while ((frames = sf_readf_double(sound, block.data(), 4096)) > 0) {
    const auto values = static_cast<std::size_t>(frames * info.channels);
    written = written && std::fwrite(block.data(), sizeof(double), values, out) == values;
  }
  sf_close(sound);
  written = std::fclose(out) == 0 && written;
  if (!written) {
    std::fprintf(stderr, "sound_frames: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%d %d\n", info.samplerate, info.channels);
  return 0;
}
