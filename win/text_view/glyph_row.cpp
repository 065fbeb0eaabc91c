#include "win/text_view/glyph_row.h"

#include "win/base/scoped_calls.h"

namespace win {

GlyphRow::Run& GlyphRow::RunOf(HFONT font) {
  for (std::size_t i = 0; i < used_; ++i)
    if (runs_[i].font == font) return runs_[i];
  if (used_ == runs_.size()) runs_.emplace_back();
  Run& run = runs_[used_++];
  run.font = font;
  run.codes.clear();
  run.places.clear();
  return run;
}

void GlyphRow::Add(int x, const std::vector<GlyphPiece>& pieces) {
  for (const GlyphPiece& piece : pieces) {
    Run& run = RunOf(piece.font);
    run.codes.push_back(piece.font != nullptr ? static_cast<wchar_t>(piece.glyph) : piece.unit);
    run.places.push_back(x);
    x += piece.advance;
  }
}

void GlyphRow::Draw(HDC dc, int y, UINT options, const RECT* clip) {
  for (std::size_t i = 0; i < used_; ++i) {
    const Run& run = runs_[i];
    // Each glyph's advance reaches to the place of the next one of its
    // font: the glyphs of other fonts between them are drawn by their own
    // call.
    advances_.assign(run.places.size(), 0);
    for (std::size_t k = 0; k + 1 < run.places.size(); ++k) advances_[k] = run.places[k + 1] - run.places[k];
    const SelectedObject selected(run.font != nullptr ? dc : nullptr, run.font);
    ExtTextOutW(dc, run.places.front(), y, run.font != nullptr ? options | ETO_GLYPH_INDEX : options, clip,
                run.codes.data(), static_cast<UINT>(run.codes.size()), advances_.data());
  }
  used_ = 0;
}

}  // namespace win
