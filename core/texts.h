#pragma once

// The program's own texts, as Shift-JIS (code page 932) bytes. The readable
// Japanese stands beside each one.

namespace trinoke::texts {

inline constexpr char kApplicationTitle[] = "Trinoke";

inline constexpr char kToday[] = "\x8d\xa1\x93\xfa";                // 今日
inline constexpr char kLastYear[] = "\x8d\xf0\x94N";                // 昨年
inline constexpr char kYearBeforeLast[] = "\x88\xea\x8d\xf0\x94N";  // 一昨年
inline constexpr char kPrevious[] = "\x91O";                        // 前
inline constexpr char kNext[] = "\x8e\x9f";                         // 次
inline constexpr char kClose[] = "\x95\xc2\x82\xb6\x82\xe9(&C)";    // 閉じる(&C)

inline constexpr char kYear[] = "\x94N";      // 年
inline constexpr char kMonth[] = "\x8c\x8e";  // 月
inline constexpr char kDay[] = "\x93\xfa";    // 日

inline constexpr char kFileNotFound[] =  // ﾌｧｲﾙが見つかりません
    "\xcc\xa7\xb2\xd9\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
inline constexpr char kInvalidFileName[] =  // 不正なﾌｧｲﾙ名です
    "\x95s\x90\xb3\x82\xc8\xcc\xa7\xb2\xd9\x96\xbc\x82\xc5\x82\xb7";
inline constexpr char kTooManyOpenFiles[] =  // ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます
    "\xb5\xb0\xcc\xdf\xdd\x82\xb5\x82\xbd\xcc\xa7\xb2\xd9\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7";
inline constexpr char kAccessDenied[] =  // ﾌｧｲﾙへのｱｸｾｽが拒否されました
    "\xcc\xa7\xb2\xd9\x82\xd6\x82\xcc\xb1\xb8\xbe\xbd\x82\xaa\x8b\x91\x94\xdb\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd";
inline constexpr char kInOutErrorFormat[] = "I/O \xb4\xd7\xb0 (%u)";  // I/O ｴﾗｰ (%u)
inline constexpr char kRegistryTypeErrorFormat[] =                    // '%s' のﾃﾞｰﾀ型が不正です
    "'%s' \x82\xcc\xc3\xde\xb0\xc0\x8c^\x82\xaa\x95s\x90\xb3\x82\xc5\x82\xb7";
inline constexpr char kRegistryReadErrorFormat[] =  // '%s' の取得に失敗しました
    "'%s' \x82\xcc\x8e\xe6\x93\xbe\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd";

// A day file larger than the program shows, and memory that cannot be had.
inline constexpr char kFileTooLarge[] =  // ﾌｧｲﾙが大きすぎます
    "\xcc\xa7\xb2\xd9\x82\xaa\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xdc\x82\xb7";
inline constexpr char kOutOfMemory[] =  // ﾒﾓﾘが不足しています
    "\xd2\xd3\xd8\x82\xaa\x95s\x91\xab\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7";

// Errors a user meets only when the system has run out of windows or GDI
// objects, or when a window definition lacks a control the code names.
inline constexpr char kWindowNotCreated[] = "The window cannot be created";
inline constexpr char kFontNotMade[] = "The font cannot be created";
inline constexpr char kMissingControl[] = "Missing control in the window definition";

inline constexpr char kWindowFontFace[] =
    "\x82l\x82r \x82o\x83S\x83V\x83"
    "b\x83N";  // ＭＳ Ｐゴシック
inline constexpr char kTitleFontFace[] =
    "\x82l\x82r \x83S\x83V\x83"
    "b\x83N";  // ＭＳ ゴシック

// Used where the system names no weekday; index 0 is Sunday.
inline constexpr const char* kEnglishDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

}  // namespace trinoke::texts
