#include <gtest/gtest.h>

#include <filesystem>

#include "kvx/header.hpp"
#include "kvx/sample_transfer.hpp"
#include "rondo/conversion_run.hpp"
#include "rondo/input_analysis.hpp"
#include "support/error_of.hpp"
#include "support/memory_console.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"
#include "util/output_file.hpp"
#include "wave/chunk_walk.hpp"

namespace rondo {
namespace {

using test::bytes;

class ConversionRun : public test::temp_dir_test {
 protected:
  command_line files(const std::string& wave) const {
    return {path(wave).string(), make_output_name(path(wave).string(), kvx_extension),
            std::nullopt};
  }
};

TEST_F(ConversionRun, WritesHeaderAndBodyThenCompletes) {
  const bytes samples = test::ramp(1000);
  write_file("tone.wav", test::simple_wave({1, 1, 22050, 16}, samples, 250));
  test::memory_console console;
  run_conversion(files("tone.wav"), console.stream());
  EXPECT_EQ(console.text(), test::sjis(u8"ループアドレス:faH\nComplete.\n"));
  const bytes kvx = read_file("tone.kvx");
  ASSERT_EQ(kvx.size(), kvx_header_size + samples.size());
  const kvx_header header = make_header({16, 2, 500, 250, loop_on});
  EXPECT_TRUE(std::equal(header.begin(), header.end(), kvx.begin()));
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), kvx.begin() + kvx_header_size));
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
    test::memory_console console;
    EXPECT_NE(test::error_of([&] { run_conversion(files("x.wav"), console.stream()); }),
              std::nullopt);
    EXPECT_EQ(read_file("x.kvx"), old_output);
    EXPECT_EQ(read_file("x.wav"), input);
  }
}

TEST_F(ConversionRun, NeverWritesOverItsInput) {
  const bytes input = test::simple_wave({1, 1, 44100, 8}, test::ramp(10));
  write_file("x.kvx", input);
  test::memory_console console;
  const command_line same{path("x.kvx").string(), path("x.kvx").string(), std::nullopt};
  try {
    run_conversion(same, console.stream());
    FAIL() << "converted onto its own input";
  } catch (const failure& error) {
    EXPECT_EQ(error.what, failure_kind{file_error::output_not_opened});
  }
  EXPECT_EQ(read_file("x.kvx"), input);
  EXPECT_EQ(console.text(), "");
}

// The size of the data chunk was checked against the file, but the file shrinks before the
// samples are copied: the run fails and the incomplete output is removed.
TEST_F(ConversionRun, AnInputThatShrinksDuringTheTransferLeavesNoOutput) {
  write_file("x.wav", test::simple_wave({1, 1, 22050, 8}, test::ramp(200000)));
  test::memory_console console;
  const auto input = open_input_file(path("x.wav").string());
  const input_analysis analysis = analyse_input(*input, std::nullopt, console.stream());
  const std::uint32_t data_size = find_data_chunk(*input);
  std::filesystem::resize_file(path("x.wav"), 1000);
  const auto error = test::error_of([&] {
    output_file output(path("x.kvx").string(), input->identity());
    write_header(output, fields_for(8, analysis.format.rate_code, data_size, analysis.loop));
    transfer_samples(*input, output, data_size, 8);
    output.close();
  });
  EXPECT_EQ(error, error_code::premature_end);
  EXPECT_FALSE(exists("x.kvx"));
}

}  // namespace
}  // namespace rondo
