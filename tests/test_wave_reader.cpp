/*
 * Checks how a WAVE file is read, layer by layer: little-endian fields, the RIFF header with its
 * format chunk, the search for the data chunk, and the index of chunk positions. Inputs are built
 * in memory as byte vectors, and each failure is compared as an error code. The two table-driven
 * suites also read one byte after a success, because that byte shows where the reader left the
 * stream. The shared constants feed many cases, so changing one shifts the sizes and offsets
 * expected further down.
 */
#include <gtest/gtest.h>

#include "support/case_table.hpp"

#include <optional>
#include <ostream>
#include <string>

#include "rondo/input_analysis.hpp"
#include "support/error_of.hpp"
#include "support/wave_builder.hpp"
#include "wave/chunk_walk.hpp"
#include "wave/field_reader.hpp"
#include "wave/riff_header.hpp"

namespace rondo {
namespace {

using test::bytes;
using test::chunk;
using test::error_of;
using test::riff;

TEST(FieldReader, ReadsLittleEndianUnsignedValues) {
  // The 13 bytes are exactly what the reads below consume: 2 + 4 + 4 + 1 + 2. A field added here
  // needs its bytes added too, or the end-of-input checks fail.
  const bytes content{0x10, 0x00, 0x44, 0xAC, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12};
  input_stream in(content);
  EXPECT_EQ(read_u16le(in), 16);
  EXPECT_EQ(read_u32le(in), 44100u);
  EXPECT_EQ(read_u32le(in), 0xFFFFFFFFu);
  EXPECT_EQ(read_u8(in), 0xFF);  // a byte 0xFF is no end of file
  EXPECT_EQ(read_u16le(in), 0x1234);
  EXPECT_FALSE(in.at_end());  // the end is noticed only by the next read
  EXPECT_EQ(error_of([&] { read_u8(in); }), error_code::premature_end);
}

// Lengths 0 to 3 are all too short for a four-byte field, so even an empty stream must give the
// error and not a partly filled value.
TEST(FieldReader, AFieldCutShortIsAPrematureEnd) {
  for (std::size_t length = 0; length < 4; ++length) {
    const bytes content = test::ramp(length);
    input_stream in(content);
    EXPECT_EQ(error_of([&] { read_u32le(in); }), error_code::premature_end) << length;
  }
}

// Builds just the 12-byte header. The size field says 1000 although nothing follows, yet the
// "HeaderOnly" case still gets as far as no_fmt_chunk, so the mismatch alone is not what rejects a
// file.
bytes header_bytes(std::string_view riff_id, std::string_view form) {
  bytes out;
  test::append(out, riff_id);
  test::append_u32(out, 1000);
  test::append(out, form);
  return out;
}

// Takes its first argument by value, so appending never alters a shared constant passed in.
bytes with(bytes first, const bytes& more) {
  test::append(first, more);
  return first;
}

// The 16 field bytes without extras; the values checked for accepted headers (tag 1, one channel,
// 22050 Hz, 16 bits) come from these defaults.
const bytes fmt16 = test::fmt_payload({});

// The first initializer of each case goes to the named_case base, which works only while this
// stays an aggregate; a constructor added here would break the table.
struct header_case : test::named_case {
  bytes input;
  std::optional<error_code> error;
  int byte_behind = -1;  // the byte read right after the format chunk, when accepted
};

class RiffHeaderAndFormat : public ::testing::TestWithParam<header_case> {};

TEST_P(RiffHeaderAndFormat, AreCheckedInFileOrder) {
  const header_case& c = GetParam();
  input_stream in(c.input);
  wave_format format;
  // An accepted case holds nullopt, so this one comparison covers both outcomes. The format is
  // declared outside the lambda to be still readable afterwards.
  EXPECT_EQ(error_of([&] {
              const chunk_index chunks = open_wave(in);
              format = read_format(in, chunks);
            }),
            c.error);
  if (!c.error) {
    EXPECT_EQ(format.format_tag, 1);
    EXPECT_EQ(format.channel_count, 1);
    EXPECT_EQ(format.sample_rate, 22050u);
    EXPECT_EQ(format.bits_per_sample, 16);
    // Proves how much was skipped. With a declared size of 18, 16 bytes are fields and 2 are
    // passed over, so the next byte must be the 0x62 appended behind the chunk.
    EXPECT_EQ(in.get(), c.byte_behind);
  }
}

// A format chunk behind LIST or JUNK still gives no_fmt_chunk: it has to come first.
// "ExtraBytesMissing" declares 20 bytes but holds 16, so the four to be skipped run past the end.
INSTANTIATE_TEST_SUITE_P(
    Files, RiffHeaderAndFormat,
    ::testing::Values(
        header_case{"Empty", {}, error_code::not_wave},
        header_case{"RiffAndSizeOnly", bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0}, error_code::not_wave},
        header_case{"Rifx", header_bytes("RIFX", "WAVE"), error_code::not_wave},
        header_case{"LowerCaseRiff", header_bytes("riff", "WAVE"), error_code::not_wave},
        header_case{"Avi", header_bytes("RIFF", "AVI "), error_code::not_wave},
        header_case{"LowerCaseWave", header_bytes("RIFF", "wave"), error_code::not_wave},
        header_case{"HeaderOnly", header_bytes("RIFF", "WAVE"), error_code::no_fmt_chunk},
        header_case{"ListBeforeFormat", riff({chunk("LIST", bytes(4)), chunk("fmt ", fmt16)}),
                    error_code::no_fmt_chunk},
        header_case{"JunkBeforeFormat", riff({chunk("JUNK", bytes(4)), chunk("fmt ", fmt16)}),
                    error_code::no_fmt_chunk},
        header_case{"UpperCaseFmt", riff({chunk("FMT ", fmt16)}), error_code::no_fmt_chunk},
        header_case{"Size16", with(riff({chunk("fmt ", fmt16)}), {0x61}), std::nullopt, 0x61},
        header_case{"Size18SkipsTwo", with(riff({chunk("fmt ", test::fmt_payload({}, 2))}), {0x62}),
                    std::nullopt, 0x62},
        header_case{"Size40SkipsTwentyFour",
                    with(riff({chunk("fmt ", test::fmt_payload({}, 24))}), {0x63}), std::nullopt,
                    0x63},
        // A declared size below 16 still reads 16 field bytes and skips nothing.
        header_case{"Size14", with(riff({chunk("fmt ", fmt16, 14)}), {0x64}), std::nullopt, 0x64},
        header_case{"ExtraBytesMissing", riff({chunk("fmt ", fmt16, 20)}),
                    error_code::premature_end},
        header_case{"FieldsCutShort", test::cut(riff({chunk("fmt ", fmt16)}), 3),
                    error_code::premature_end},
        header_case{"HugeDeclaredSize", riff({chunk("fmt ", fmt16, 0xFFFFFFFF)}),
                    error_code::premature_end}),
    test::case_name());

// first_sample is an int so that it can also hold end_of_input, which the empty data chunk
// expects. Both defaults go unread when an error is expected.
struct data_case : test::named_case {
  bytes input;
  std::optional<error_code> error;
  std::uint32_t data_size = 0;
  int first_sample = -1;
};

class DataChunk : public ::testing::TestWithParam<data_case> {};

TEST_P(DataChunk, IsFoundByWalkingTheTopLevelChunks) {
  const data_case& c = GetParam();
  input_stream in(c.input);
  std::uint32_t data_size = 0;
  // open_wave runs first, as the argument, so a bad header is reported before any search for
  // samples; on success the stream stands at the first data byte.
  EXPECT_EQ(error_of([&] { data_size = find_samples(in, open_wave(in)); }), c.error);
  if (!c.error) {
    EXPECT_EQ(data_size, c.data_size);
    EXPECT_EQ(in.get(), c.first_sample);
  }
}

// Built from fmt16 and therefore defined below it: namespace-scope objects in one source file are
// initialised from top to bottom.
const bytes fmt_chunk = chunk("fmt ", fmt16);
const bytes samples = test::ramp(6, 0x30);
const bytes data_chunk = chunk("data", samples);

// Three stray bytes cannot hold a four-byte chunk id and count as a plain end, hence
// no_data_chunk. From four on an id is there but its size is incomplete, hence premature_end. An
// odd last chunk that lacks its pad byte is not an error in itself.
INSTANTIATE_TEST_SUITE_P(
    Files, DataChunk,
    ::testing::Values(
        data_case{"BehindTheFormat", riff({fmt_chunk, data_chunk}), std::nullopt, 6, 0x30},
        data_case{"BehindOtherChunks",
                  riff({fmt_chunk, chunk("fact", bytes(4)), chunk("LIST", bytes(10, 'L')),
                        chunk("cue ", bytes(28)), chunk("smpl", test::smpl_payload(3)), data_chunk}),
                  std::nullopt, 6, 0x30},
        data_case{"FirstOfTwo", riff({fmt_chunk, data_chunk, chunk("data", bytes{9, 9})}),
                  std::nullopt, 6, 0x30},
        data_case{"UpperCaseIsAnotherChunk",
                  riff({fmt_chunk, chunk("DATA", bytes{1, 2}), data_chunk}), std::nullopt, 6, 0x30},
        data_case{"NestedIsNotFound", riff({fmt_chunk, chunk("LIST", with({'i', 'n', 'f', 'o'}, data_chunk))}),
                  error_code::no_data_chunk},
        data_case{"NoneAtAChunkBoundary", riff({fmt_chunk, chunk("fact", bytes(4))}),
                  error_code::no_data_chunk},
        data_case{"NoneWithThreeStrayBytes", with(riff({fmt_chunk}), {1, 2, 3}),
                  error_code::no_data_chunk},
        data_case{"NoneWithFourStrayBytes", with(riff({fmt_chunk}), {1, 2, 3, 4}),
                  error_code::premature_end},
        data_case{"NoneWithSevenStrayBytes", with(riff({fmt_chunk}), {1, 2, 3, 4, 5, 6, 7}),
                  error_code::premature_end},
        data_case{"ChunkRunsPastTheEnd", riff({fmt_chunk, chunk("LIST", bytes(4), 5000)}),
                  error_code::premature_end},
        // RIFF pads odd-sized chunks; the pad byte is passed over.
        data_case{"BehindAnOddChunkAndItsPad", riff({fmt_chunk, chunk("note", bytes(3)), data_chunk}),
                  std::nullopt, 6, 0x30},
        data_case{"OddLastChunkWithoutPad",
                  riff({fmt_chunk, chunk("note", bytes(3), std::nullopt, false)}),
                  error_code::no_data_chunk},
        data_case{"OddDataChunkWithPad", riff({fmt_chunk, chunk("data", bytes{0x41, 0x42, 0x43})}),
                  std::nullopt, 3, 0x41},
        data_case{"BehindTheEndOfTheRiffForm",
                  [] {
                    bytes b = riff({fmt_chunk});
                    // Zeroes the RIFF size field, which puts the data chunk outside the declared
                    // form. It must be found all the same, so the walk may not stop at that size.
                    b[4] = b[5] = b[6] = b[7] = 0;
                    return with(b, data_chunk);
                  }(),
                  std::nullopt, 6, 0x30},
        data_case{"EmptyData", riff({fmt_chunk, chunk("data", {})}), std::nullopt, 0,
                  input_stream::end_of_input},
        data_case{"LargerThan32767Bytes", riff({fmt_chunk, chunk("data", bytes(40000, 0x55))}),
                  std::nullopt, 40000, 0x55},
        // No sample byte is made up for a data chunk cut short.
        data_case{"DataDeclaresMoreThanPresent", riff({fmt_chunk, chunk("data", samples, 16)}),
                  error_code::premature_end},
        data_case{"DataDeclaresTheLargestSize",
                  riff({fmt_chunk, chunk("data", samples, 0xFFFFFFFF)}), error_code::premature_end},
        data_case{"DataSizeCutShort", with(riff({fmt_chunk}), {'d', 'a', 't', 'a', 1, 0}),
                  error_code::premature_end},
        data_case{"NotWaveAtTheRecheck", bytes{'R', 'I', 'F', 'F'}, error_code::not_wave}),
    test::case_name());

TEST(ChunkWalk, TellsWhereEachChunkLiesWhateverStandsBefore) {
  const bytes content =
      riff({fmt_chunk, chunk("cue ", bytes(3)), chunk("smpl", test::smpl_payload(1)), data_chunk,
            chunk("LIST", bytes(4), 5000)});
  input_stream in(content);
  // Moves into the middle of the format payload, which spans offsets 20 to 35, to show that
  // indexing does not depend on the current position.
  in.skip(30);
  const chunk_index index = index_chunks(in);
  // fmt at 12, "cue " at 36 with its pad byte, smpl at 48 with 60 bytes, data behind it; the
  // walk stops there and never meets the LIST chunk that runs past the end.
  EXPECT_EQ(index.fmt, (chunk_place{12, 16}));
  // Offsets point at the chunk id, sizes count the payload alone: 12 + 8 + 16 = 36 for "cue ",
  // then 36 + 8 + 3 + 1 pad = 48 here, and 48 + 8 + 60 = 116 for data.
  EXPECT_EQ(index.smpl, (chunk_place{48, 60}));
  EXPECT_EQ(index.data, (chunk_place{116, 6}));
  EXPECT_FALSE(index.cut_short);
  // Moves the stream past the eight-byte chunk header to offset 124, so the next byte read is the
  // first sample.
  EXPECT_EQ(find_data_chunk(in, index), 6u);
  EXPECT_EQ(in.get(), 0x30);
  // Indexing again from inside the sample data must give an equal result.
  EXPECT_EQ(index_chunks(in), index);
}

}  // namespace
}  // namespace rondo
