#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/Format.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A text label on the element's rectangle. The text is laid out again only when it, the font,
// the size, the alignment or the rectangle changes; setting the text it already shows costs a
// comparison. Without a font set it uses DejaVu Sans. Labels do not catch touches unless told
// to, so a label over a control does not get in its way.
class Text : public Graphic {
 public:
  static void Describe(Fields<Text>& f);
  Text() { raycastTarget_ = false; }
  static constexpr const char* kDefaultFont = "DejaVuSans";

  const std::string& GetText() const { return text_; }
  void SetText(std::string_view text);
  // SetText(Format(pattern, args...)) without allocating once the label's buffers are grown.
  template <class... A>
  void SetFormat(std::string_view pattern, const A&... args) {
    FormatTo(scratch_, pattern, args...);
    TakeScratch();
  }

  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  void SetWrap(bool wrap);
  const std::shared_ptr<Font>& GetFont() const { return font_; }
  void SetFont(std::shared_ptr<Font> font);

  // The text as laid out in the element's rectangle now.
  const TextLayout& CurrentLayout();
  // Width of the text on one line, in the element's units.
  float PreferredWidth();

  void OnCreated() override;
  void CheckFields(FieldCheck& check) override;
  void Populate(UIDrawList& list, const UIPlacement& placement) override;
  // "text", then the graphic's "color".
  void DumpState(DumpWriter& out) const override;

 private:
  void TakeScratch();
  void Relayout(const Rect& box);
  Rect CurrentBox() const;

  std::string text_;
  std::string scratch_;
  std::shared_ptr<Font> font_;
  float fontSize_ = 36.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
  float lineSpacing_ = 1.0f;
  TextLayout layout_;
  bool dirty_ = true;
  Rect laidOutIn_;
};

}  // namespace engine
