#include "core/kana_voicing.h"

namespace trinoke {
namespace {

constexpr char16_t kVoicedMark = 0x3099;
constexpr char16_t kSemiVoicedMark = 0x309a;

// The kana that take the voiced mark, each followed in the code charts by
// its voiced form (and, for は to ほ, by the semi-voiced one after that).
bool TakesVoicedMark(char16_t kana) {
  const char16_t hiragana = kana >= 0x30a1 && kana <= 0x30f6 ? static_cast<char16_t>(kana - 0x60) : kana;
  if (hiragana >= 0x304b && hiragana <= 0x3062) return (hiragana - 0x304b) % 2 == 0;  // か to ぢ
  if (hiragana >= 0x3064 && hiragana <= 0x3069) return (hiragana - 0x3064) % 2 == 0;  // つ て と
  if (hiragana >= 0x306f && hiragana <= 0x307d) return (hiragana - 0x306f) % 3 == 0;  // は to ほ
  return false;
}

bool TakesSemiVoicedMark(char16_t kana) {
  const char16_t hiragana = kana >= 0x30a1 && kana <= 0x30f6 ? static_cast<char16_t>(kana - 0x60) : kana;
  return hiragana >= 0x306f && hiragana <= 0x307d && (hiragana - 0x306f) % 3 == 0;
}

// The precomposed form of kana and mark, or 0 for none.
char16_t Composed(char16_t kana, char16_t mark) {
  if (mark == kVoicedMark) {
    if (TakesVoicedMark(kana)) return static_cast<char16_t>(kana + 1);
    switch (kana) {
      case 0x30a6:
        return 0x30f4;  // ウ ヴ
      case 0x309d:
        return 0x309e;  // ゝ ゞ
      case 0x30fd:
        return 0x30fe;  // ヽ ヾ
      default:
        return 0;
    }
  }
  if (mark == kSemiVoicedMark && TakesSemiVoicedMark(kana)) return static_cast<char16_t>(kana + 2);
  return 0;
}

}  // namespace

std::size_t ComposeKanaVoicing(char16_t* units, std::size_t size) {
  std::size_t out = 0;
  for (std::size_t in = 0; in < size; ++in) {
    // A composed kana takes no further mark, so a second mark stays.
    const char16_t composed = out > 0 ? Composed(units[out - 1], units[in]) : 0;
    if (composed != 0) {
      units[out - 1] = composed;
    } else {
      units[out++] = units[in];
    }
  }
  return out;
}

}  // namespace trinoke
