#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/utf8_text.hpp"

namespace rondo {

// The program's messages are written in UTF-8 in the source and turned into Shift_JIS at
// compile time with this table. A message with a character that is missing here does not
// compile.
struct sjis_mapping {
  char32_t code_point;
  std::uint16_t sjis;  // lead byte in the high 8 bits, trail byte in the low 8 bits
};

// clang-format off
inline constexpr std::array sjis_mappings{
    sjis_mapping{U'\u2026', 0x8163},  // …
    sjis_mapping{U'\u2191', 0x81AA},  // ↑
    sjis_mapping{U'\u2193', 0x81AB},  // ↓
    sjis_mapping{U'\u3001', 0x8141},  // 、
    sjis_mapping{U'\u3002', 0x8142},  // 。
    sjis_mapping{U'\u300C', 0x8175},  // 「
    sjis_mapping{U'\u300D', 0x8176},  // 」
    sjis_mapping{U'\u3042', 0x82A0},  // あ
    sjis_mapping{U'\u3044', 0x82A2},  // い
    sjis_mapping{U'\u3046', 0x82A4},  // う
    sjis_mapping{U'\u3048', 0x82A6},  // え
    sjis_mapping{U'\u304B', 0x82A9},  // か
    sjis_mapping{U'\u304C', 0x82AA},  // が
    sjis_mapping{U'\u304D', 0x82AB},  // き
    sjis_mapping{U'\u304E', 0x82AC},  // ぎ
    sjis_mapping{U'\u304F', 0x82AD},  // く
    sjis_mapping{U'\u3051', 0x82AF},  // け
    sjis_mapping{U'\u3052', 0x82B0},  // げ
    sjis_mapping{U'\u3053', 0x82B1},  // こ
    sjis_mapping{U'\u3054', 0x82B2},  // ご
    sjis_mapping{U'\u3055', 0x82B3},  // さ
    sjis_mapping{U'\u3057', 0x82B5},  // し
    sjis_mapping{U'\u3058', 0x82B6},  // じ
    sjis_mapping{U'\u3059', 0x82B7},  // す
    sjis_mapping{U'\u305A', 0x82B8},  // ず
    sjis_mapping{U'\u305B', 0x82B9},  // せ
    sjis_mapping{U'\u305D', 0x82BB},  // そ
    sjis_mapping{U'\u305E', 0x82BC},  // ぞ
    sjis_mapping{U'\u305F', 0x82BD},  // た
    sjis_mapping{U'\u3060', 0x82BE},  // だ
    sjis_mapping{U'\u3061', 0x82BF},  // ち
    sjis_mapping{U'\u3063', 0x82C1},  // っ
    sjis_mapping{U'\u3064', 0x82C2},  // つ
    sjis_mapping{U'\u3066', 0x82C4},  // て
    sjis_mapping{U'\u3067', 0x82C5},  // で
    sjis_mapping{U'\u3068', 0x82C6},  // と
    sjis_mapping{U'\u3069', 0x82C7},  // ど
    sjis_mapping{U'\u306A', 0x82C8},  // な
    sjis_mapping{U'\u306B', 0x82C9},  // に
    sjis_mapping{U'\u306E', 0x82CC},  // の
    sjis_mapping{U'\u306F', 0x82CD},  // は
    sjis_mapping{U'\u3070', 0x82CE},  // ば
    sjis_mapping{U'\u3073', 0x82D1},  // び
    sjis_mapping{U'\u3078', 0x82D6},  // へ
    sjis_mapping{U'\u307E', 0x82DC},  // ま
    sjis_mapping{U'\u307F', 0x82DD},  // み
    sjis_mapping{U'\u3080', 0x82DE},  // む
    sjis_mapping{U'\u3081', 0x82DF},  // め
    sjis_mapping{U'\u3082', 0x82E0},  // も
    sjis_mapping{U'\u3088', 0x82E6},  // よ
    sjis_mapping{U'\u3089', 0x82E7},  // ら
    sjis_mapping{U'\u308A', 0x82E8},  // り
    sjis_mapping{U'\u308B', 0x82E9},  // る
    sjis_mapping{U'\u308C', 0x82EA},  // れ
    sjis_mapping{U'\u308D', 0x82EB},  // ろ
    sjis_mapping{U'\u308F', 0x82ED},  // わ
    sjis_mapping{U'\u3092', 0x82F0},  // を
    sjis_mapping{U'\u3093', 0x82F1},  // ん
    sjis_mapping{U'\u30A1', 0x8340},  // ァ
    sjis_mapping{U'\u30A2', 0x8341},  // ア
    sjis_mapping{U'\u30A4', 0x8343},  // イ
    sjis_mapping{U'\u30A6', 0x8345},  // ウ
    sjis_mapping{U'\u30A7', 0x8346},  // ェ
    sjis_mapping{U'\u30A8', 0x8347},  // エ
    sjis_mapping{U'\u30A9', 0x8348},  // ォ
    sjis_mapping{U'\u30AA', 0x8349},  // オ
    sjis_mapping{U'\u30AD', 0x834C},  // キ
    sjis_mapping{U'\u30AE', 0x834D},  // ギ
    sjis_mapping{U'\u30AF', 0x834E},  // ク
    sjis_mapping{U'\u30B1', 0x8350},  // ケ
    sjis_mapping{U'\u30B2', 0x8351},  // ゲ
    sjis_mapping{U'\u30B3', 0x8352},  // コ
    sjis_mapping{U'\u30B5', 0x8354},  // サ
    sjis_mapping{U'\u30B6', 0x8355},  // ザ
    sjis_mapping{U'\u30B7', 0x8356},  // シ
    sjis_mapping{U'\u30B8', 0x8357},  // ジ
    sjis_mapping{U'\u30B9', 0x8358},  // ス
    sjis_mapping{U'\u30BA', 0x8359},  // ズ
    sjis_mapping{U'\u30BB', 0x835A},  // セ
    sjis_mapping{U'\u30BF', 0x835E},  // タ
    sjis_mapping{U'\u30C0', 0x835F},  // ダ
    sjis_mapping{U'\u30C1', 0x8360},  // チ
    sjis_mapping{U'\u30C3', 0x8362},  // ッ
    sjis_mapping{U'\u30C7', 0x8366},  // デ
    sjis_mapping{U'\u30C8', 0x8367},  // ト
    sjis_mapping{U'\u30C9', 0x8368},  // ド
    sjis_mapping{U'\u30CB', 0x836A},  // ニ
    sjis_mapping{U'\u30CD', 0x836C},  // ネ
    sjis_mapping{U'\u30CE', 0x836D},  // ノ
    sjis_mapping{U'\u30D0', 0x836F},  // バ
    sjis_mapping{U'\u30D3', 0x8372},  // ビ
    sjis_mapping{U'\u30D4', 0x8373},  // ピ
    sjis_mapping{U'\u30D5', 0x8374},  // フ
    sjis_mapping{U'\u30D6', 0x8375},  // ブ
    sjis_mapping{U'\u30D7', 0x8376},  // プ
    sjis_mapping{U'\u30D8', 0x8377},  // ヘ
    sjis_mapping{U'\u30DA', 0x8379},  // ペ
    sjis_mapping{U'\u30DC', 0x837B},  // ボ
    sjis_mapping{U'\u30DE', 0x837D},  // マ
    sjis_mapping{U'\u30DF', 0x837E},  // ミ
    sjis_mapping{U'\u30E0', 0x8380},  // ム
    sjis_mapping{U'\u30E1', 0x8381},  // メ
    sjis_mapping{U'\u30E2', 0x8382},  // モ
    sjis_mapping{U'\u30E3', 0x8383},  // ャ
    sjis_mapping{U'\u30E7', 0x8387},  // ョ
    sjis_mapping{U'\u30E9', 0x8389},  // ラ
    sjis_mapping{U'\u30EA', 0x838A},  // リ
    sjis_mapping{U'\u30EB', 0x838B},  // ル
    sjis_mapping{U'\u30EC', 0x838C},  // レ
    sjis_mapping{U'\u30ED', 0x838D},  // ロ
    sjis_mapping{U'\u30F3', 0x8393},  // ン
    sjis_mapping{U'\u30FC', 0x815B},  // ー
    sjis_mapping{U'\u4E00', 0x88EA},  // 一
    sjis_mapping{U'\u4E0A', 0x8FE3},  // 上
    sjis_mapping{U'\u4E0B', 0x89BA},  // 下
    sjis_mapping{U'\u4E0D', 0x9573},  // 不
    sjis_mapping{U'\u4E2D', 0x9286},  // 中
    sjis_mapping{U'\u4E88', 0x975C},  // 予
    sjis_mapping{U'\u4ED8', 0x9574},  // 付
    sjis_mapping{U'\u4EE3', 0x91E3},  // 代
    sjis_mapping{U'\u4EE5', 0x88C8},  // 以
    sjis_mapping{U'\u4F4E', 0x92E1},  // 低
    sjis_mapping{U'\u4F59', 0x975D},  // 余
    sjis_mapping{U'\u4F7F', 0x8E67},  // 使
    sjis_mapping{U'\u500B', 0x8CC2},  // 個
    sjis_mapping{U'\u500D', 0x947B},  // 倍
    sjis_mapping{U'\u5024', 0x926C},  // 値
    sjis_mapping{U'\u5148', 0x90E6},  // 先
    sjis_mapping{U'\u5165', 0x93FC},  // 入
    sjis_mapping{U'\u5168', 0x9153},  // 全
    sjis_mapping{U'\u5177', 0x8BEF},  // 具
    sjis_mapping{U'\u51FA', 0x8F6F},  // 出
    sjis_mapping{U'\u5206', 0x95AA},  // 分
    sjis_mapping{U'\u5207', 0x90D8},  // 切
    sjis_mapping{U'\u521D', 0x8F89},  // 初
    sjis_mapping{U'\u524D', 0x914F},  // 前
    sjis_mapping{U'\u5272', 0x8A84},  // 割
    sjis_mapping{U'\u529B', 0x97CD},  // 力
    sjis_mapping{U'\u52D5', 0x93AE},  // 動
    sjis_mapping{U'\u53CE', 0x8EFB},  // 収
    sjis_mapping{U'\u53D7', 0x8EF3},  // 受
    sjis_mapping{U'\u5404', 0x8A65},  // 各
    sjis_mapping{U'\u5408', 0x8D87},  // 合
    sjis_mapping{U'\u540C', 0x93AF},  // 同
    sjis_mapping{U'\u540D', 0x96BC},  // 名
    sjis_mapping{U'\u5411', 0x8CFC},  // 向
    sjis_mapping{U'\u544A', 0x8D90},  // 告
    sjis_mapping{U'\u5468', 0x8EFC},  // 周
    sjis_mapping{U'\u56DE', 0x89F1},  // 回
    sjis_mapping{U'\u56F3', 0x907D},  // 図
    sjis_mapping{U'\u5727', 0x88B3},  // 圧
    sjis_mapping{U'\u5747', 0x8BCF},  // 均
    sjis_mapping{U'\u5883', 0x8BAB},  // 境
    sjis_mapping{U'\u58F0', 0x90BA},  // 声
    sjis_mapping{U'\u5909', 0x95CF},  // 変
    sjis_mapping{U'\u5916', 0x8A4F},  // 外
    sjis_mapping{U'\u5927', 0x91E5},  // 大
    sjis_mapping{U'\u5931', 0x8EB8},  // 失
    sjis_mapping{U'\u59CB', 0x8E6E},  // 始
    sjis_mapping{U'\u5B57', 0x8E9A},  // 字
    sjis_mapping{U'\u5B9A', 0x92E8},  // 定
    sjis_mapping{U'\u5BFE', 0x91CE},  // 対
    sjis_mapping{U'\u5C0F', 0x8FAC},  // 小
    sjis_mapping{U'\u5C11', 0x8FAD},  // 少
    sjis_mapping{U'\u5DEE', 0x8DB7},  // 差
    sjis_mapping{U'\u5E38', 0x8FED},  // 常
    sjis_mapping{U'\u5E45', 0x959D},  // 幅
    sjis_mapping{U'\u5E73', 0x95BD},  // 平
    sjis_mapping{U'\u5F0F', 0x8EAE},  // 式
    sjis_mapping{U'\u5F35', 0x92A3},  // 張
    sjis_mapping{U'\u5F62', 0x8C60},  // 形
    sjis_mapping{U'\u5F8C', 0x8CE3},  // 後
    sjis_mapping{U'\u5FC5', 0x954B},  // 必
    sjis_mapping{U'\u5FDC', 0x899E},  // 応
    sjis_mapping{U'\u623B', 0x96DF},  // 戻
    sjis_mapping{U'\u62E1', 0x8A67},  // 拡
    sjis_mapping{U'\u6301', 0x8E9D},  // 持
    sjis_mapping{U'\u6307', 0x8E77},  // 指
    sjis_mapping{U'\u63A2', 0x9254},  // 探
    sjis_mapping{U'\u63DB', 0x8AB7},  // 換
    sjis_mapping{U'\u6570', 0x9094},  // 数
    sjis_mapping{U'\u6587', 0x95B6},  // 文
    sjis_mapping{U'\u65B9', 0x95FB},  // 方
    sjis_mapping{U'\u660E', 0x96BE},  // 明
    sjis_mapping{U'\u6642', 0x8E9E},  // 時
    sjis_mapping{U'\u66F8', 0x8F91},  // 書
    sjis_mapping{U'\u6700', 0x8DC5},  // 最
    sjis_mapping{U'\u672C', 0x967B},  // 本
    sjis_mapping{U'\u6A29', 0x8CA0},  // 権
    sjis_mapping{U'\u6B62', 0x8E7E},  // 止
    sjis_mapping{U'\u6B63', 0x90B3},  // 正
    sjis_mapping{U'\u6B8B', 0x8E63},  // 残
    sjis_mapping{U'\u6BB5', 0x9269},  // 段
    sjis_mapping{U'\u6CE2', 0x9467},  // 波
    sjis_mapping{U'\u6D6E', 0x9582},  // 浮
    sjis_mapping{U'\u70B9', 0x935F},  // 点
    sjis_mapping{U'\u7121', 0x96B3},  // 無
    sjis_mapping{U'\u7248', 0x94C5},  // 版
    sjis_mapping{U'\u74B0', 0x8AC2},  // 環
    sjis_mapping{U'\u7565', 0x97AA},  // 略
    sjis_mapping{U'\u756A', 0x94D4},  // 番
    sjis_mapping{U'\u76EE', 0x96DA},  // 目
    sjis_mapping{U'\u7701', 0x8FC8},  // 省
    sjis_mapping{U'\u77ED', 0x925A},  // 短
    sjis_mapping{U'\u793A', 0x8EA6},  // 示
    sjis_mapping{U'\u79D2', 0x9562},  // 秒
    sjis_mapping{U'\u7AEF', 0x925B},  // 端
    sjis_mapping{U'\u7B97', 0x8E5A},  // 算
    sjis_mapping{U'\u7C97', 0x9165},  // 粗
    sjis_mapping{U'\u7D42', 0x8F49},  // 終
    sjis_mapping{U'\u7D75', 0x8A47},  // 絵
    sjis_mapping{U'\u7D9A', 0x91B1},  // 続
    sjis_mapping{U'\u7E2E', 0x8F6B},  // 縮
    sjis_mapping{U'\u7E70', 0x8C4A},  // 繰
    sjis_mapping{U'\u805E', 0x95B7},  // 聞
    sjis_mapping{U'\u8074', 0x92AE},  // 聴
    sjis_mapping{U'\u884C', 0x8D73},  // 行
    sjis_mapping{U'\u8868', 0x955C},  // 表
    sjis_mapping{U'\u8907', 0x95A1},  // 複
    sjis_mapping{U'\u8981', 0x9776},  // 要
    sjis_mapping{U'\u898B', 0x8CA9},  // 見
    sjis_mapping{U'\u8A66', 0x8E8E},  // 試
    sjis_mapping{U'\u8AAC', 0x90E0},  // 説
    sjis_mapping{U'\u8AAD', 0x93C7},  // 読
    sjis_mapping{U'\u8B66', 0x8C78},  // 警
    sjis_mapping{U'\u8D85', 0x92B4},  // 超
    sjis_mapping{U'\u8D8A', 0x897A},  // 越
    sjis_mapping{U'\u8DB3', 0x91AB},  // 足
    sjis_mapping{U'\u8FBC', 0x8D9E},  // 込
    sjis_mapping{U'\u8FD1', 0x8BDF},  // 近
    sjis_mapping{U'\u8FD4', 0x95D4},  // 返
    sjis_mapping{U'\u9014', 0x9372},  // 途
    sjis_mapping{U'\u901A', 0x92CA},  // 通
    sjis_mapping{U'\u9032', 0x9069},  // 進
    sjis_mapping{U'\u9078', 0x9149},  // 選
    sjis_mapping{U'\u907F', 0x94F0},  // 避
    sjis_mapping{U'\u90E8', 0x9594},  // 部
    sjis_mapping{U'\u9577', 0x92B7},  // 長
    sjis_mapping{U'\u958B', 0x8A4A},  // 開
    sjis_mapping{U'\u9593', 0x8AD4},  // 間
    sjis_mapping{U'\u964D', 0x8D7E},  // 降
    sjis_mapping{U'\u9650', 0x8CC0},  // 限
    sjis_mapping{U'\u97F3', 0x89B9},  // 音
    sjis_mapping{U'\u982D', 0x93AA},  // 頭
    sjis_mapping{U'\u9AD8', 0x8D82},  // 高
    sjis_mapping{U'\u9CF4', 0x96C2},  // 鳴
    sjis_mapping{U'\uFF1A', 0x8146},  // ：
};
// clang-format on

template <std::size_t Capacity>
struct sjis_text {
  std::array<char, Capacity> bytes{};
  std::size_t size = 0;

  constexpr std::string_view view() const { return {bytes.data(), size}; }
  constexpr operator std::string_view() const { return view(); }
};

namespace detail {

// Only called at compile time, from to_sjis and message; a missing character stops the build.
constexpr std::uint16_t sjis_of(char32_t code_point) {
  for (const sjis_mapping& mapping : sjis_mappings) {
    if (mapping.code_point == code_point) {
      return mapping.sjis;
    }
  }
  throw "character has no entry in sjis_mappings";
}

// Appends the Shift_JIS form of some UTF-8 text. Shift_JIS never needs more bytes than UTF-8
// for the same text, so a capacity of the UTF-8 length is always enough.
template <std::size_t N>
constexpr void append_sjis(sjis_text<N>& out, std::u8string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const utf8_sequence sequence = first_sequence(text.substr(i));
    if (!sequence.well_formed || sequence.length > 3) {
      throw "message text is not UTF-8 of the Basic Multilingual Plane";
    }
    const char32_t code_point = code_point_of(text.substr(i), sequence.length);
    i += sequence.length;
    if (code_point < 0x80) {
      out.bytes[out.size++] = static_cast<char>(code_point);
    } else {
      const std::uint16_t sjis = detail::sjis_of(code_point);
      out.bytes[out.size++] = static_cast<char>(sjis >> 8);
      out.bytes[out.size++] = static_cast<char>(sjis & 0xFF);
    }
  }
}

template <std::size_t N>
constexpr sjis_text<N> encode_sjis(const char8_t (&utf8)[N]) {
  sjis_text<N> out;
  append_sjis(out, std::u8string_view(utf8, N - 1));
  return out;
}

}  // namespace detail

template <std::size_t N>
consteval sjis_text<N> to_sjis(const char8_t (&utf8)[N]) {
  return detail::encode_sjis(utf8);
}

}  // namespace rondo
