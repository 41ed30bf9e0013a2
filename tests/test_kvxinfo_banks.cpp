// Runs the built kvxinfo over sample banks the tests build: a SoundFont 2 or 3 bank and an SFZ
// text are named as banks and listed sample by sample, in the text view, --brief and --json,
// in both languages; a bank that cannot be listed is named with what is wrong; a folder still
// stands for its .kvx files alone.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/case_table.hpp"
#include "support/companion_files.hpp"
#include "support/platform.hpp"
#include "support/program_case.hpp"
#include "support/program_runs.hpp"
#include "support/soundfont_builder.hpp"
#include "support/wave_builder.hpp"

namespace rondo {
namespace {

using test::bytes;
using test::program_case;
using test::ProgramRun;
using test::sf_generator;

constexpr std::uint16_t sample_modes = 54;
constexpr std::uint16_t start_offset = 0;
constexpr std::uint16_t rom = 0x8001;
constexpr std::uint16_t vorbis = 0x11;
const sf_generator looped{sample_modes, 1};

// Five samples over 1000 frames of data: one looped by two instruments, one whose loop lies
// outside it, one played two ways (looped, and from its sixth frame without the loop), one in
// a ROM, and one that no instrument plays.
const test::soundfont_recipe bank_recipe{
    .samples = {{.name = "Piano C4",
                 .start = 0,
                 .end = 400,
                 .loop_start = 100,
                 .loop_end = 300,
                 .rate = 44100},
                {.name = "Tick",
                 .start = 400,
                 .end = 900,
                 .loop_start = 950,
                 .loop_end = 990,
                 .pitch = 72},
                {.name = "Pad",
                 .start = 900,
                 .end = 1000,
                 .loop_start = 910,
                 .loop_end = 990,
                 .rate = 32000,
                 .pitch = 48},
                {.name = "Rom", .start = 0, .end = 10, .type = rom},
                {.name = "Spare", .start = 950, .end = 1000}},
    .instruments = {{"Grand", {test::zone_of(0, {looped})}},
                    {"Bad", {test::zone_of(1, {looped})}},
                    {"Warm", {test::zone_of(2, {looped}), test::zone_of(2, {{start_offset, 5}})}},
                    {"Keys", {test::zone_of(0, {looped})}}}};
const bytes bank = test::soundfont(bank_recipe);

// A SoundFont 3 bank: its sample is an Ogg Vorbis stream of 600 bytes of the data.
const bytes vorbis_bank =
    test::soundfont({.samples = {{.name = "Flute",
                                  .start = 0,
                                  .end = 600,
                                  .loop_start = 8,
                                  .loop_end = 90,
                                  .rate = 48000,
                                  .type = vorbis}},
                     .instruments = {{"Flute", {test::zone_of(0, {looped})}}}});

// Names in Latin-1, as old banks have them.
const bytes latin1_bank = test::soundfont({.samples = {{.name = "Caf\xE9", .start = 0, .end = 100}},
                                           .instruments = {{"Org\xE9", {test::zone_of(0)}}}});

// Without its sample headers the bank cannot be listed.
const bytes broken_bank = [] {
  test::soundfont_recipe recipe = bank_recipe;
  recipe.dropped = {"shdr"};
  return test::soundfont(recipe);
}();

// JSON is ASCII here: the expected output as the table holds it.
std::u8string as_u8(std::string_view json) {
  return {json.begin(), json.end()};
}

bytes text(std::string_view content) {
  return {content.begin(), content.end()};
}

// Three ways of playing a.wav (its loop opcodes, the file's own loop, and that from its tenth
// frame), a region whose file is missing, an #include that is missing (met as the text is read,
// before the region above it ends), and a FLAC file.
const bytes sfz = text(
    "<group> lokey=c3 hikey=e3\n"
    "<region> sample=a.wav loop_start=10 loop_end=29\n"
    "<region> sample=a.wav lokey=60 hikey=60 pitch_keycenter=62\n"
    "<region> sample=gone.wav\n"
    "#include \"more.sfz\"\n"
    "<region> sample=a.wav offset=10 lokey=61 hikey=61\n"
    "<region> sample=b.flac\n");
// 100 frames at 32000 Hz, which its header says; a FLAC file says its own only once decoded.
const bytes a_wave = test::simple_wave({.rate = 32000}, test::ramp(200));
const bytes b_flac = test::starting_with("fLaC");

const std::u8string bank_text =
    u8"ファイル[b.sf2]はSoundFont 2のバンクです。サンプルはkvxprepでkvxファイルに変換します。\n"
    u8"  サンプル0[Piano C4]: 44100Hz、400フレーム、ループ100から299、ルートキー60、"
    u8"インストルメント[Grand]、[Keys]\n"
    u8"  サンプル1[Tick]: 22050Hz、500フレーム、ループなし、ルートキー72、インストルメント[Bad]\n"
    u8"  サンプル2[Pad]: 32000Hz、100フレーム、ループ10から89、ルートキー48、"
    u8"インストルメント[Warm]\n"
    u8"  サンプル2 (2)[Pad]: 32000Hz、95フレーム、ループなし、ルートキー48、"
    u8"インストルメント[Warm]\n"
    u8"  サンプル4[Spare]: 22050Hz、50フレーム、ループなし、ルートキー60、インストルメントなし\n"
    u8"  警告: サンプル3[Rom]はROMのサンプルなので省きます。\n"
    u8"  警告: サンプル1[Tick]のループ550から590はサンプル(長さ500)の外にあるので、ループなしで"
    u8"鳴らします。\n";

const std::u8string bank_text_in_english =
    u8"File [b.sf2] is a sample bank (SoundFont 2), not kvx; kvxprep converts its samples to kvx "
    u8"files.\n"
    u8"  sample 0 [Piano C4]: 44100 Hz, 400 frames, loop 100 to 299, root key 60, played by "
    u8"[Grand], [Keys]\n"
    u8"  sample 1 [Tick]: 22050 Hz, 500 frames, no loop, root key 72, played by [Bad]\n"
    u8"  sample 2 [Pad]: 32000 Hz, 100 frames, loop 10 to 89, root key 48, played by [Warm]\n"
    u8"  sample 2 (2) [Pad]: 32000 Hz, 95 frames, no loop, root key 48, played by [Warm]\n"
    u8"  sample 4 [Spare]: 22050 Hz, 50 frames, no loop, root key 60, played by no instrument\n"
    u8"  warning: sample 3 [Rom] is a ROM sample and is skipped.\n"
    u8"  warning: sample 1 [Tick]: its loop from 550 to 590 lies outside the sample (500 long); it "
    u8"is "
    u8"played without the loop.\n";

const std::string bank_json =
    R"({"file":"b.sf2","readable":true,"valid":false,"problems":[{"check":"not_kvx",)"
    R"("format":"sf2","offset":0,"expected":90,"found":82}],"warnings":[],"listed":true,)"
    R"("samples":[{"number":0,"variant":1,"name":"Piano C4","rate":44100,"offset":0,)"
    R"("frames":400,"loop_start":100,"loop_end":299,"loop_from_file":false,"root_key":60,)"
    R"("instruments":["Grand","Keys"]},)"
    R"({"number":1,"variant":1,"name":"Tick","rate":22050,"offset":0,"frames":500,)"
    R"("loop_start":null,"loop_end":null,"loop_from_file":false,"root_key":72,)"
    R"("instruments":["Bad"]},)"
    R"({"number":2,"variant":1,"name":"Pad","rate":32000,"offset":0,"frames":100,)"
    R"("loop_start":10,"loop_end":89,"loop_from_file":false,"root_key":48,)"
    R"("instruments":["Warm"]},)"
    R"({"number":2,"variant":2,"name":"Pad","rate":32000,"offset":0,"frames":95,)"
    R"("loop_start":null,"loop_end":null,"loop_from_file":false,"root_key":48,)"
    R"("instruments":["Warm"]},)"
    R"({"number":4,"variant":1,"name":"Spare","rate":22050,"offset":0,"frames":50,)"
    R"("loop_start":null,"loop_end":null,"loop_from_file":false,"root_key":60,)"
    R"("instruments":[]}],)"
    R"("bank_problems":[{"check":"rom_sample","table":"","record":3,"name":"Rom","first":0,)"
    R"("second":0,"third":0},{"check":"loop_outside_sample","table":"","record":1,)"
    R"("name":"Tick","first":550,"second":590,"third":500}]})"
    "\n";

const std::u8string bank_brief =
    u8"b.sf2  a sample bank (SoundFont 2), not kvx; kvxprep converts its samples to kvx files.\n"
    u8"  0      Piano C4  44100  400  0.009  100-299  60  Grand, Keys\n"
    u8"  1      Tick      22050  500  0.023        -  72  Bad\n"
    u8"  2      Pad       32000  100  0.003    10-89  48  Warm\n"
    u8"  2 (2)  Pad       32000   95  0.003        -  48  Warm\n"
    u8"  4      Spare     22050   50  0.002        -  60  -\n"
    u8"  warning: sample 3 [Rom] is a ROM sample and is skipped.\n"
    u8"  warning: sample 1 [Tick]: its loop from 550 to 590 lies outside the sample (500 long); it "
    u8"is "
    u8"played without the loop.\n";

const std::u8string sfz_text_in_english =
    u8"File [kit.sfz] is a sample bank (SFZ), not kvx; kvxprep converts its samples to kvx "
    u8"files.\n"
    u8"  sample 0 [a]: 32000 Hz, 100 frames, loop 10 to 29, root key 60, keys c3-e3\n"
    u8"  sample 0 (2) [a]: 32000 Hz, 100 frames, the file's own loop, root key 62, keys 60\n"
    u8"  sample 0 (3) [a]: 32000 Hz, 90 frames, the file's own loop, root key 60, keys 61\n"
    u8"  sample 4 [b]: the file's own rate, to the end of the file, the file's own loop, root key "
    u8"60, keys c3-e3\n"
    u8"  warning: file [kit.sfz], line 5: the file [more.sfz] that #include names is not found.\n"
    u8"  warning: file [kit.sfz], line 4: the region's sample [gone.wav] is not found; the region "
    u8"is skipped.\n";

const test::message_settings english{.language = "en"};
const test::message_settings utf8{.locale = "C", .variable = "UTF-8", .utf8 = true};

INSTANTIATE_TEST_SUITE_P(
    Banks, ProgramRun,
    ::testing::Values(
        program_case{.name = "InfoListsASoundFontBank",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"b.sf2", bank}},
                     .args = {"b.sf2"},
                     .out = bank_text,
                     .status = 1},
        program_case{.name = "InfoListsASoundFontBankInUtf8",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"b.sf2", bank}},
                     .args = {"b.sf2"},
                     .out = bank_text,
                     .status = 1,
                     .messages = utf8},
        program_case{.name = "InfoListsASoundFontBankInEnglish",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"b.sf2", bank}},
                     .args = {"b.sf2"},
                     .out = bank_text_in_english,
                     .status = 1,
                     .messages = english},
        program_case{.name = "InfoGivesABankAsJsonRecords",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"b.sf2", bank}},
                     .args = {"--json", "b.sf2"},
                     .out = as_u8(bank_json),
                     .status = 1},
        // The samples are a table of their own under the bank's row; the total counts the kvx
        // files alone, which is what the sampler's memory takes.
        program_case{.name = "InfoBriefListsABankUnderItsRow",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"b.sf2", bank}, {"a.kvx", test::companion_kvx}},
                     .args = {"--brief", "b.sf2", "a.kvx"},
                     .out = bank_brief + u8"a.kvx  8  11025  3  0.000  2  259\n"
                                         u8"total: 1 file, 259 bytes\n",
                     .status = 1,
                     .messages = english},
        // A bank of Vorbis samples is a SoundFont 3 one; their frames are known once decoded.
        program_case{.name = "InfoListsASoundFont3Bank",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"b.sf3", vorbis_bank}},
                     .args = {"b.sf3"},
                     .out = u8"File [b.sf3] is a sample bank (SoundFont 3), not kvx; kvxprep "
                            u8"converts its samples to kvx files.\n"
                            u8"  sample 0 [Flute]: 48000 Hz, frames unknown (Vorbis), loop 8 to "
                            u8"89, root key 60, played by [Flute]\n",
                     .status = 1,
                     .messages = english},
        program_case{
            .name = "InfoGivesASoundFont3BankAsJson",
            .program = KVXINFO_PROGRAM,
            .files = {{"b.sf3", vorbis_bank}},
            .args = {"--json", "b.sf3"},
            .out = as_u8(R"({"file":"b.sf3","readable":true,"valid":false,"problems":[)"
                         R"({"check":"not_kvx","format":"sf3","offset":0,"expected":90,)"
                         R"("found":82}],"warnings":[],"listed":true,"samples":[{"number":0,)"
                         R"("variant":1,"name":"Flute","rate":48000,"offset":0,"frames":null,)"
                         R"("loop_start":8,"loop_end":89,"loop_from_file":false,"root_key":60,)"
                         R"("instruments":["Flute"]}],"bank_problems":[]})"
                         "\n"),
            .status = 1},
        // JSON is UTF-8 whatever a bank's names hold: a name gives its bytes beside it.
        program_case{
            .name = "InfoGivesABanksNamesThatAreNoUtf8AsJson",
            .program = KVXINFO_PROGRAM,
            .files = {{"b.sf2", latin1_bank}},
            .args = {"--json", "b.sf2"},
            .out = as_u8(R"({"file":"b.sf2","readable":true,"valid":false,"problems":[)"
                         R"({"check":"not_kvx","format":"sf2","offset":0,"expected":90,)"
                         R"("found":82}],"warnings":[],"listed":true,"samples":[{"number":0,)"
                         R"("variant":1,"name":"Caf)"
                         "\xEF\xBF\xBD"
                         R"(","name_hex":"436166e9",)"
                         R"("rate":22050,"offset":0,"frames":100,"loop_start":null,)"
                         R"("loop_end":null,"loop_from_file":false,"root_key":60,)"
                         R"("instruments":["Org)"
                         "\xEF\xBF\xBD"
                         R"("]}],"bank_problems":[]})"
                         "\n"),
            .status = 1,
            .messages = utf8},
        // A bank that cannot be listed is named with what is wrong, as a damaged file is.
        program_case{.name = "InfoNamesWhatKeepsABankFromBeingListed",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"b.sf2", broken_bank}},
                     .args = {"b.sf2"},
                     .out = u8"ファイル[b.sf2]: shdrチャンクがありません。\n",
                     .status = 1},
        program_case{.name = "InfoBriefNamesWhatKeepsABankFromBeingListed",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"b.sf2", broken_bank}},
                     .args = {"--brief", "b.sf2"},
                     .out = u8"b.sf2  the shdr chunk is missing.\ntotal: 0 files, 0 bytes\n",
                     .status = 1,
                     .messages = english},
        program_case{.name = "InfoGivesWhatKeepsABankFromBeingListedAsJson",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"b.sf2", broken_bank}},
                     .args = {"--json", "b.sf2"},
                     .out = as_u8(R"({"file":"b.sf2","readable":true,"valid":false,"problems":[)"
                                  R"({"check":"not_kvx","format":"sf2","offset":0,"expected":90,)"
                                  R"("found":82}],"warnings":[],"listed":false,"samples":[],)"
                                  R"("bank_problems":[{"check":"missing_chunk","table":"shdr",)"
                                  R"("record":0,"name":"","first":0,"second":0,"third":0}]})"
                                  "\n"),
                     .status = 1},
        program_case{.name = "InfoListsAnSfzBank",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"kit.sfz", sfz}, {"a.wav", a_wave}, {"b.flac", b_flac}},
                     .args = {"kit.sfz"},
                     .out = sfz_text_in_english,
                     .status = 1,
                     .messages = english},
        program_case{.name = "InfoListsAnSfzBankInJapanese",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"kit.sfz", sfz}, {"a.wav", a_wave}, {"b.flac", b_flac}},
                     .args = {"kit.sfz"},
                     .out = u8"ファイル[kit.sfz]はSFZのバンクです。サンプルはkvxprepでkvxファイルに"
                            u8"変換します。\n"
                            u8"  サンプル0[a]: 32000Hz、100フレーム、ループ10から29、ルートキー60、"
                            u8"キーc3-e3\n"
                            u8"  サンプル0 (2)[a]: 32000Hz、100フレーム、ファイルのループ、"
                            u8"ルートキー62、キー60\n"
                            u8"  サンプル0 (3)[a]: 32000Hz、90フレーム、ファイルのループ、"
                            u8"ルートキー60、キー61\n"
                            u8"  サンプル4[b]: ファイルの周波数、ファイルの終わりまで、ファイルの"
                            u8"ループ、ルートキー60、キーc3-e3\n"
                            u8"  警告: ファイル[kit.sfz]の5行目: #includeのファイル[more.sfz]が"
                            u8"見つかりません。\n"
                            u8"  警告: ファイル[kit.sfz]の4行目: リージョンのサンプル[gone.wav]が"
                            u8"見つからないので、このリージョンは省きます。\n",
                     .status = 1},
        program_case{
            .name = "InfoGivesAnSfzBankAsJson",
            .program = KVXINFO_PROGRAM,
            .files = {{"kit.sfz", sfz}, {"a.wav", a_wave}, {"b.flac", b_flac}},
            .args = {"--json", "kit.sfz"},
            .out = as_u8(R"({"file":"kit.sfz","readable":true,"valid":false,"problems":[)"
                         R"({"check":"not_kvx","format":"sfz","offset":0,"expected":90,)"
                         R"("found":60}],"warnings":[],"listed":true,"samples":[{"number":0,)"
                         R"("variant":1,"name":"a","rate":32000,"offset":0,"frames":100,)"
                         R"("loop_start":10,"loop_end":29,"loop_from_file":false,"root_key":60,)"
                         R"("sound_file":"a.wav","keys":["c3-e3"]},{"number":0,"variant":2,)"
                         R"("name":"a","rate":32000,"offset":0,"frames":100,"loop_start":null,)"
                         R"("loop_end":null,"loop_from_file":true,"root_key":62,)"
                         R"("sound_file":"a.wav","keys":["60"]},{"number":0,"variant":3,)"
                         R"("name":"a","rate":32000,"offset":10,"frames":90,"loop_start":null,)"
                         R"("loop_end":null,"loop_from_file":true,"root_key":60,)"
                         R"("sound_file":"a.wav","keys":["61"]},{"number":4,"variant":1,)"
                         R"("name":"b","rate":null,"offset":0,"frames":null,"loop_start":null,)"
                         R"("loop_end":null,"loop_from_file":true,"root_key":60,)"
                         R"("sound_file":"b.flac","keys":["c3-e3"]}],"bank_problems":[)"
                         R"({"check":"include_missing","file":"kit.sfz","line":5,)"
                         R"("text":"more.sfz"},{"check":"sample_missing","file":"kit.sfz",)"
                         R"("line":4,"text":"gone.wav"}]})"
                         "\n"),
            .status = 1},
        program_case{
            .name = "InfoBriefListsAnSfzBank",
            .program = KVXINFO_PROGRAM,
            .files = {{"kit.sfz", sfz}, {"a.wav", a_wave}, {"b.flac", b_flac}},
            .args = {"--brief", "kit.sfz"},
            .out = u8"kit.sfz  a sample bank (SFZ), not kvx; kvxprep converts its "
                   u8"samples to kvx files.\n"
                   u8"  0      a  32000  100  0.003  10-29  60  c3-e3\n"
                   u8"  0 (2)  a  32000  100  0.003      ?  62  60\n"
                   u8"  0 (3)  a  32000   90  0.003      ?  60  61\n"
                   u8"  4      b      -    -      -      ?  60  c3-e3\n"
                   u8"  warning: file [kit.sfz], line 5: the file [more.sfz] that #include "
                   u8"names is not found.\n"
                   u8"  warning: file [kit.sfz], line 4: the region's sample [gone.wav] is "
                   u8"not found; the region is skipped.\n"
                   u8"total: 0 files, 0 bytes\n",
            .status = 1,
            .messages = english},
        // A kvx file keeps its report whatever its name ends in: the magic comes first.
        program_case{.name = "InfoReadsAKvxFileNamedAsSfz",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"a.sfz", test::companion_kvx}},
                     .args = {"--brief", "a.sfz"},
                     .out = u8"a.sfz  8  11025  3  0.000  2  259\ntotal: 1 file, 259 bytes\n",
                     .messages = english},
        // A folder stands for its .kvx files, as scripts that check a folder of kvx files rely
        // on: a bank beside them is listed only when it is named.
        program_case{.name = "InfoLeavesTheBanksOfAFolderOut",
                     .program = KVXINFO_PROGRAM,
                     .files = {{"set/a.kvx", test::companion_kvx},
                               {"set/b.sf2", bank},
                               {"set/kit.sfz", sfz}},
                     .args = {"--brief", "set"},
                     .out = u8"set" + std::u8string(test::on_windows ? u8"\\" : u8"/") +
                            u8"a.kvx  8  11025  3  0.000  2  259\ntotal: 1 file, 259 bytes\n",
                     .messages = english},
        program_case{.name = "InfoNamesAMissingSfzAsAMissingFile",
                     .program = KVXINFO_PROGRAM,
                     .args = {"none.sfz"},
                     .out = u8"File [none.sfz] not found.\n",
                     .status = 2,
                     .messages = english}),
    test::case_name());

}  // namespace
}  // namespace rondo
