// Writes the frames that libsndfile decodes from a sound file to another file, as interleaved
// doubles in the machine's byte order: the same file then shows whether two builds of the
// libraries decode alike, bit for bit.

#include <sndfile.h>

#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sound_frames SOUND_FILE FRAMES_FILE\n");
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
