// What a file's first bytes say it is when it is given as a kvx file: a WAVE file, or one of
// the formats kvxprep reads, told by the magic alone, however short the rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "kvx/header.hpp"
#include "support/case_table.hpp"
#include "support/kvx_bytes.hpp"
#include "support/sjis_oracle.hpp"
#include "support/wave_builder.hpp"
#include "text/language.hpp"
#include "wave/sound_container.hpp"
#include "wording/container_text.hpp"

namespace rondo {
namespace {

using test::bytes;

using test::form;

// Copies exactly the view's length, zero bytes included, and adds no terminator, so a magic cut
// short stays cut short in the test.
bytes text(std::string_view magic) {
  return bytes(magic.begin(), magic.end());
}

// Asks the shared helper for a 256-byte head, for the rows where the magic is whole and the length
// is not in question.
bytes starting_with(std::string_view magic) {
  return test::starting_with(magic, 256);
}

// Takes a prefix by iterator arithmetic without a bounds check: length must not exceed the file's
// size, or the range runs past its end.
bytes first(const bytes& file, std::size_t length) {
  return bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
}

// The rows below cut this one file at 11, 12, 44 and 256 bytes, so it must stay at least 256 bytes
// long.
const bytes wave = test::simple_wave({1, 1, 22050, 16}, test::ramp(400));
// The length is given because the last two of the 16 bytes are zero: built from the literal alone,
// the view would end at the first zero and hold 14.
const std::string_view w64_guid{"riff\x2E\x91\xCF\x11\xA5\xD6\x28\xDB\x04\xC1\x00\x00", 16};

// An aggregate whose inner braces fill the base with the case's name; the rows give the fields by
// position, so their order here matters.
struct container_case : test::named_case {
  bytes head;
  // Empty where the head must not be taken for any known container.
  std::optional<sound_container> container;
};

class SoundContainer : public ::testing::TestWithParam<container_case> {};

TEST_P(SoundContainer, IsToldByItsFirstBytes) {
  EXPECT_EQ(sound_container_of(GetParam().head), GetParam().container);
}

// The rows go in pairs around each limit. RIFF, a four-byte size and WAVE make 12 bytes, so 12 are
// enough and 11, which lose the final E, are not. Of the Wave64 GUID, 15 of 16 bytes give nothing.
// The outer magic alone does not decide for RIFF, RF64 or FORM: the form type behind the size must
// match too, and AIFF and AIFC both count as aiff.
INSTANTIATE_TEST_SUITE_P(
    Heads, SoundContainer,
    ::testing::Values(
        container_case{{"WaveHeaderAlone"}, first(wave, 12), sound_container::wave},
        container_case{{"WaveOfFortyFourBytes"}, first(wave, 44), sound_container::wave},
        container_case{{"WaveWithItsSamples"}, first(wave, 256), sound_container::wave},
        container_case{{"ElevenBytesOfAWave"}, first(wave, 11), std::nullopt},
        container_case{{"AnotherRiffForm"}, form("RIFF", "AVI ", 12), std::nullopt},
        container_case{{"Flac"}, starting_with("fLaC"), sound_container::flac},
        container_case{{"Aiff"}, form("FORM", "AIFF", 12), sound_container::aiff},
        container_case{{"AiffC"}, form("FORM", "AIFC", 12), sound_container::aiff},
        container_case{{"AnotherIffForm"}, form("FORM", "8SVX", 12), std::nullopt},
        container_case{{"Ogg"}, starting_with("OggS"), sound_container::ogg},
        container_case{{"Caf"}, starting_with("caff"), sound_container::caf},
        container_case{{"Wave64"}, starting_with(w64_guid), sound_container::w64},
        container_case{{"Wave64CutInItsGuid"}, text(w64_guid.substr(0, 15)), std::nullopt},
        container_case{{"Rf64"}, form("RF64", "WAVE", 12), sound_container::rf64},
        container_case{{"Rf64OfAnotherForm"}, form("RF64", "AVI ", 12), std::nullopt},
        container_case{{"Kvx"}, test::kvx_file({}, bytes(8, 0)), std::nullopt},
        container_case{{"Empty"}, {}, std::nullopt},
        container_case{{"MagicInLowerCase"}, starting_with("flac"), std::nullopt}),
    test::case_name());

struct description_case : test::named_case {
  sound_container container;
  // A C string, hence the comparison by EXPECT_STREQ, which looks at the characters and not at the
  // pointers.
  const char* name;
  std::u8string japanese;
  std::string english;
};

class ContainerDescription : public ::testing::TestWithParam<description_case> {};

TEST_P(ContainerDescription, NamesTheProgramThatConvertsIt) {
  const description_case& c = GetParam();
  EXPECT_STREQ(container_name(c.container), c.name);
  EXPECT_EQ(describe_container(c.container), test::sjis(c.japanese));
  // Must come after the Japanese check, which relies on the language in force at the start, and
  // must be a named object: a temporary would be gone before the next call.
  const message_language_scope english(language::english);
  EXPECT_EQ(describe_container(c.container), c.english);
}

// Only the WAVE row sends the user to RONDO; the other rows name kvxprep.
INSTANTIATE_TEST_SUITE_P(
    Containers, ContainerDescription,
    ::testing::Values(description_case{{"Wave"},
                                       sound_container::wave,
                                       "wave",
                                       u8"WAVEファイルです。kvxファイルにはRONDOで変換します。",
                                       "a WAVE file; RONDO converts it to a kvx file."},
                      description_case{{"Flac"},
                                       sound_container::flac,
                                       "flac",
                                       u8"FLACファイルです。kvxファイルにはkvxprepで変換します。",
                                       "FLAC sound, not kvx; kvxprep converts it to a kvx file."},
                      description_case{{"Wave64"},
                                       sound_container::w64,
                                       "w64",
                                       u8"Wave64ファイルです。kvxファイルにはkvxprepで変換します。",
                                       "Wave64 sound, not kvx; kvxprep converts it to a kvx file."},
                      description_case{{"Rf64"},
                                       sound_container::rf64,
                                       "rf64",
                                       u8"RF64ファイルです。kvxファイルにはkvxprepで変換します。",
                                       "RF64 sound, not kvx; kvxprep converts it to a kvx file."}),
    test::case_name());

}  // namespace
}  // namespace rondo
