#include <gtest/gtest.h>

#include <filesystem>

#include "kvx/header.hpp"
#include "kvx/header_layout.hpp"
#include "kvx/sample_transfer.hpp"
#include "platform/output_file.hpp"
#include "rondo/conversion_run.hpp"
#include "rondo/input_analysis.hpp"
#include "support/case_table.hpp"
#include "support/error_of.hpp"
#include "support/memory_console.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"
#include "support/wave_builder.hpp"
#include "text/file_errors.hpp"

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
    EXPECT_EQ(error.text, file_error_text(file_error::output_not_opened, same.output_name));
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
  const std::uint32_t data_size = find_samples(*input, analysis.chunks);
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

// One walk indexes the chunks, and what it met is told by the stage that meets it: a walk cut
// short inside the format chunk by the format (before the format is judged), one cut short
// before any sampler chunk by the sampler chunk (before the loop is announced), and one cut
// short behind the sampler chunk by the data chunk (behind the announcement). A walk that saw
// the sampler and the data chunk before the cut has met no problem.
struct walk_case : test::named_case {
  bytes input;
  std::optional<std::uint32_t> command_line_loop;
  std::u8string messages;  // what is printed before the run ends
  std::optional<error_code> error;
};

class WalkFailure : public test::temp_dir_test, public ::testing::WithParamInterface<walk_case> {};

TEST_P(WalkFailure, IsReportedByTheStageThatMeetsIt) {
  const walk_case& c = GetParam();
  write_file("x.wav", c.input);
  test::memory_console console;
  const command_line line{path("x.wav").string(), path("x.kvx").string(), c.command_line_loop};
  EXPECT_EQ(test::error_of([&] { run_conversion(line, console.stream()); }), c.error);
  EXPECT_EQ(console.text(), test::sjis(c.messages));
  EXPECT_EQ(exists("x.kvx"), !c.error);
}

const bytes mono = test::chunk("fmt ", test::fmt_payload({}));
const bytes sampler = test::chunk("smpl", test::smpl_payload(5));
const bytes samples = test::chunk("data", test::ramp(8));
const bytes runs_past_the_end = test::chunk("LIST", bytes(4), 5000);

INSTANTIATE_TEST_SUITE_P(
    Stages, WalkFailure,
    ::testing::Values(
        // Stereo, but the format's extra bytes are missing: the format stage ends the run.
        walk_case{{"InsideTheFormat"},
                  test::riff({test::chunk("fmt ", test::fmt_payload({.channels = 2}), 20)}),
                  std::nullopt,
                  u8"",
                  error_code::premature_end},
        walk_case{{"BehindARefusedFormat"},
                  test::riff({test::chunk("fmt ", test::fmt_payload({.rate = 48000})),
                              runs_past_the_end}),
                  std::nullopt,
                  u8"",
                  error_code::unsupported_rate},
        walk_case{{"BeforeTheSamplerChunk"},
                  test::riff({mono, runs_past_the_end, sampler, samples}),
                  3,
                  u8"",
                  error_code::premature_end},
        walk_case{{"InTheDataBeforeTheSamplerChunk"},
                  test::riff({mono, test::chunk("data", test::ramp(8), 800), sampler}),
                  3,
                  u8"",
                  error_code::premature_end},
        walk_case{{"BehindTheSamplerChunk"},
                  test::riff({mono, sampler, runs_past_the_end, samples}),
                  std::nullopt,
                  u8"ループアドレス:5H\n",
                  error_code::premature_end},
        walk_case{{"BehindABrokenSamplerChunk"},
                  test::riff({mono, test::chunk("smpl", bytes(24)), runs_past_the_end}),
                  std::nullopt,
                  u8"smplチャンクが不正なためループしません。\n",
                  error_code::premature_end},
        walk_case{{"BehindSamplerAndData"},
                  test::riff({mono, sampler, samples, runs_past_the_end}),
                  std::nullopt,
                  u8"ループアドレス:5H\nComplete.\n",
                  std::nullopt},
        walk_case{{"NotCutButWithoutData"},
                  test::riff({mono, sampler}),
                  std::nullopt,
                  u8"ループアドレス:5H\n",
                  error_code::no_data_chunk}),
    test::case_name());

}  // namespace
}  // namespace rondo
