#include <gtest/gtest.h>

#include <filesystem>

#include "driver/conversion_run.hpp"
#include "kvx/header.hpp"
#include "kvx/sample_transfer.hpp"
#include "memory_console.hpp"
#include "reader_outcome.hpp"
#include "sjis_oracle.hpp"
#include "temp_dir.hpp"
#include "wave/chunk_walk.hpp"
#include "wave/format_acceptance.hpp"
#include "wave_builder.hpp"

namespace rondo {
namespace {

using test::bytes;

class ConversionRun : public test::temp_dir_test {
 protected:
  command_line files(const std::string& wave) const {
    return {path(wave).string(), make_output_name(path(wave).string(), kvx_extension)};
  }
};

TEST_F(ConversionRun, WritesHeaderAndBodyThenCompletes) {
  const bytes samples = test::ramp(1000);
  write_file("tone.wav", test::simple_wave({1, 1, 22050, 16}, samples, 250));
  conversion_state state;
  test::memory_console console;
  run_conversion(files("tone.wav"), state, console.stream());
  EXPECT_EQ(console.text(), test::sjis(u8"ループアドレス:faH\nComplete.\n"));
  const bytes kvx = read_file("tone.kvx");
  ASSERT_EQ(kvx.size(), kvx_header_size + samples.size());
  const kvx_header header = make_header(state);
  EXPECT_TRUE(std::equal(header.begin(), header.end(), kvx.begin()));
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), kvx.begin() + kvx_header_size));
  EXPECT_EQ(state.rate_code, 2);
  EXPECT_EQ(state.loop_address, 250u);
  EXPECT_EQ(state.data_size, 1000u);
}

TEST_F(ConversionRun, ARejectedInputLeavesAnExistingOutputUntouched) {
  const bytes old_output(300, 0x5A);
  for (const bytes& input : {bytes{}, test::simple_wave({1, 2, 22050, 16}, test::ramp(4)),
                             test::riff({test::chunk("fmt ", test::fmt_payload({}))}),
                             test::riff({test::chunk("fmt ", test::fmt_payload({})),
                                         test::chunk("smpl", test::smpl_payload(1)),
                                         test::chunk("data", test::ramp(4), 400)})}) {
    write_file("x.wav", input);
    write_file("x.kvx", old_output);
    conversion_state state;
    test::memory_console console;
    EXPECT_NE(test::error_of([&] { run_conversion(files("x.wav"), state, console.stream()); }),
              std::nullopt);
    EXPECT_EQ(read_file("x.kvx"), old_output);
    EXPECT_EQ(read_file("x.wav"), input);
  }
}

TEST_F(ConversionRun, NeverWritesOverItsInput) {
  const bytes input = test::simple_wave({1, 1, 44100, 8}, test::ramp(10));
  write_file("x.kvx", input);
  conversion_state state;
  test::memory_console console;
  const command_line same{path("x.kvx").string(), path("x.kvx").string()};
  try {
    run_conversion(same, state, console.stream());
    FAIL() << "converted onto its own input";
  } catch (const conversion_error& error) {
    EXPECT_EQ(error.what, failure{file_error::output_not_opened});
  }
  EXPECT_EQ(read_file("x.kvx"), input);
  EXPECT_EQ(console.text(), "");
}

// The size of the data chunk was checked against the file, but the file shrinks before the
// samples are copied: the run fails and the incomplete output is removed.
TEST_F(ConversionRun, AnInputThatShrinksDuringTheTransferLeavesNoOutput) {
  write_file("x.wav", test::simple_wave({1, 1, 22050, 8}, test::ramp(200000)));
  conversion_state state;
  test::memory_console console;
  const auto input = open_input_file(path("x.wav").string());
  analyse_input(*input, state, console.stream());
  find_data_chunk(*input, state);
  std::filesystem::resize_file(path("x.wav"), 1000);
  const auto error = test::error_of([&] {
    output_file output(path("x.kvx").string(), input->identity());
    write_header(output, state);
    transfer_samples(*input, output, state);
    output.close();
  });
  EXPECT_EQ(error, error_code::premature_end);
  EXPECT_FALSE(exists("x.kvx"));
}

}  // namespace
}  // namespace rondo
