#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvx/header.hpp"
#include "kvxinfo/kvx_report.hpp"
#include "kvxinfo/kvxinfo_command.hpp"
#include "kvxinfo/kvxinfo_run.hpp"
#include "support/kvx_bytes.hpp"
#include "support/memory_console.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"

namespace rondo {
namespace {

using test::bytes;

bytes kvx_file(const kvx_fields& fields, std::size_t body) {
  return test::kvx_file(fields, bytes(body, 0x11));
}

const kvx_fields looped16 = test::header_fields(1, 22051, 2, 5512, loop_on);
const kvx_fields plain8 = test::header_fields(0, 300, 10, 0, loop_off);

TEST(KvxinfoReport, ShowsTheDecodedHeader) {
  const bytes file = kvx_file(looped16, 22051);
  test::memory_console console;
  print_text_report(console.stream(), "piano.kvx", inspect_kvx(file, file.size()));
  EXPECT_EQ(console.text(), test::sjis(u8"ファイル[piano.kvx]\n"
                                       u8"  サンプル幅: 16ビット\n"
                                       u8"  周波数コード: 2 (22050Hz)\n"
                                       u8"  サンプル数: 11025\n"
                                       u8"  ループ: あり (ループアドレス:1588H)\n"
                                       u8"  データ長: 22051バイト\n"
                                       u8"  正常なkvxファイルです。\n"));
}

TEST(KvxinfoReport, ListsEveryProblemUnderTheFields) {
  bytes file = kvx_file(plain8, 299);
  file[11] = 12;
  file[100] = 0;
  test::memory_console console;
  print_text_report(console.stream(), "x.kvx", inspect_kvx(file, file.size()));
  EXPECT_EQ(console.text(),
            test::sjis(u8"ファイル[x.kvx]\n"
                       u8"  サンプル幅: 8ビット\n"
                       u8"  周波数コード: 12 (不明)\n"
                       u8"  サンプル数: 300\n"
                       u8"  ループ: なし\n"
                       u8"  データ長: 299バイト\n"
                       u8"  エラー: オフセット11(0BH): 周波数コードは00Hから0AHのはずが0CHです。\n"
                       u8"  エラー: オフセット100(64H): FFHのはずが00Hです。\n"
                       u8"  エラー: データ長299バイトがヘッダーのサンプル数に合いません(300バイトの"
                       u8"はず)。\n"
                       u8"  kvxファイルとして正しくありません。\n"));
}

TEST(KvxinfoReport, JsonIsOneObjectPerLine) {
  const bytes file = kvx_file(looped16, 22051);
  test::memory_console console;
  print_json_report(console.stream(), "piano.kvx", inspect_kvx(file, file.size()));
  bytes broken = kvx_file(plain8, 300);
  broken[14] = 7;
  print_json_report(console.stream(), "b.kvx", inspect_kvx(broken, broken.size()));
  print_json_report(console.stream(), "short", inspect_kvx(bytes(10, 0), 10));
  print_json_unreadable(console.stream(), "gone.kvx", input_cause::missing);
  EXPECT_EQ(console.text(),
            "{\"file\":\"piano.kvx\",\"readable\":true,\"valid\":true,\"bits\":16,\"rate_code\":2,"
            "\"sample_rate\":22050,\"sample_count\":11025,\"loop\":true,\"loop_mode\":255,"
            "\"loop_address\":5512,\"body_length\":22051,\"problems\":[]}\n"
            "{\"file\":\"b.kvx\",\"readable\":true,\"valid\":false,\"bits\":8,\"rate_code\":10,"
            "\"sample_rate\":31250,\"sample_count\":300,\"loop\":false,\"loop_mode\":7,"
            "\"loop_address\":0,\"body_length\":300,\"problems\":[{\"check\":\"loop_mode\","
            "\"offset\":14,\"expected\":255,\"or\":1,\"found\":7}]}\n"
            "{\"file\":\"short\",\"readable\":true,\"valid\":false,\"problems\":[{\"check\":"
            "\"header_length\",\"offset\":10,\"expected\":256,\"found\":10}]}\n"
            "{\"file\":\"gone.kvx\",\"readable\":false,\"valid\":false,\"error\":\"missing\"}\n");
}

TEST(KvxinfoReport, JsonStringsEscapeWhatJsonReserves) {
  EXPECT_EQ(json_string("a\"b\\c\n\x01\x7F"), "\"a\\\"b\\\\c\\u000a\\u0001\\u007f\"");
  EXPECT_EQ(json_string("ピアノ.kvx"), "\"ピアノ.kvx\"");
}

TEST(KvxinfoCommand, TakesJsonAnywhereAndNeedsAFile) {
  const std::vector<std::string_view> files{"a.kvx", "--json", "b.kvx"};
  const auto command = parse_kvxinfo_command(files);
  ASSERT_TRUE(command);
  EXPECT_TRUE(command->json);
  EXPECT_EQ(command->files, (std::vector<std::string>{"a.kvx", "b.kvx"}));
  const std::vector<std::string_view> only_option{"--json"};
  EXPECT_FALSE(parse_kvxinfo_command(only_option));
  const std::vector<std::string_view> unknown{"--verbose", "a.kvx"};
  EXPECT_FALSE(parse_kvxinfo_command(unknown));
  EXPECT_FALSE(parse_kvxinfo_command({}));
}

class KvxinfoRun : public test::temp_dir_test {
 protected:
  int run(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) {
      paths.push_back(path(name).string());
    }
    const std::vector<std::string_view> arguments(paths.begin(), paths.end());
    test::memory_console console;
    return run_kvxinfo(arguments, console.stream());
  }
};

TEST_F(KvxinfoRun, TheStatusIsTheWorstOfAllFiles) {
  write_file("good.kvx", kvx_file(plain8, 300));
  write_file("bad.kvx", kvx_file(plain8, 301));
  EXPECT_EQ(run({"good.kvx", "good.kvx"}), kvxinfo_all_valid);
  EXPECT_EQ(run({"good.kvx", "bad.kvx", "good.kvx"}), kvxinfo_some_invalid);
  EXPECT_EQ(run({"missing.kvx", "bad.kvx"}), kvxinfo_some_unreadable);
  EXPECT_EQ(run({"bad.kvx", "missing.kvx"}), kvxinfo_some_unreadable);
  EXPECT_EQ(run({}), kvxinfo_usage);
}

}  // namespace
}  // namespace rondo
