#pragma once

#include <cstddef>

namespace trinoke {

// A kana followed by the combining voiced or semi-voiced sound mark (U+3099,
// U+309A), as text decomposed on other systems writes が or ぱ, becomes the
// one precomposed kana that code page 932 holds, where there is one: code
// page 932 has no combining marks, so the pair would read "か・". Works in
// place on UTF-16 units and gives their new count.
std::size_t ComposeKanaVoicing(char16_t* units, std::size_t size);

}  // namespace trinoke
