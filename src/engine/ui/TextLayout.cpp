/*
 * Splits a text at line breaks, wraps each paragraph if asked, then places the pieces from the top
 * down. The returned lines are views into the caller's text, so that text must outlive them.
 * Widths come from the caller's measure function and must be in the box's units.
 */
#include "engine/ui/TextLayout.h"

namespace engine::ui {

namespace {

void Wrap(std::string_view paragraph, float maxWidth, const TextLayout::Measure& measure,
          std::vector<std::string_view>& out) {
    std::size_t lineStart = 0;
    std::size_t lineEnd = std::string_view::npos;  // end of what fits so far; npos: nothing yet
    std::size_t wordStart = 0;
    while (wordStart <= paragraph.size()) {
        std::size_t wordEnd = paragraph.find(' ', wordStart);
        if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
        // The first word is taken unmeasured, so no empty line precedes an overlong one. At 10
        // units a character and a width of 50, "aa bb cc" gives "aa bb" (50) and then "cc", as all
        // three would need 80.
        if (lineEnd == std::string_view::npos || measure(paragraph.substr(lineStart, wordEnd - lineStart)) <= maxWidth) {
            lineEnd = wordEnd;
        } else {
            out.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
            lineStart = wordStart;
            lineEnd = wordEnd;
        }
        wordStart = wordEnd + 1;
    }
    out.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
}

}  // namespace

std::vector<TextLayout::Line> TextLayout::Lay(std::string_view text, const Rect& box, float lineHeight,
                                              TextAnchor anchor, bool wrap, const Measure& measure) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (wrap) Wrap(paragraph, box.size.x, measure, pieces);
        else pieces.push_back(paragraph);
        if (end == std::string_view::npos) break;
        // A trailing line break leaves an empty last piece, which still takes up a line's height.
        start = end + 1;
    }

    // Relies on the anchors being numbered row by row, three to a row: 4 gives column 1, row 1.
    const auto a = static_cast<int>(anchor);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    const float total = lineHeight * static_cast<float>(pieces.size());
    float top = box.max().y;
    // Three lines of 20 around a centre at 100 start at 130 and end at 70.
    if (row == 1) top = box.center().y + total * 0.5f;
    else if (row == 2) top = box.min.y + total;

    std::vector<Line> lines;
    lines.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        const float width = piece.empty() ? 0.0f : measure(piece);
        float x = box.min.x;
        if (column == 1) x = box.center().x - width * 0.5f;
        else if (column == 2) x = box.max().x - width;
        lines.push_back({piece, {x, top}, width});
        top -= lineHeight;
    }
    return lines;
}

}  // namespace engine::ui
