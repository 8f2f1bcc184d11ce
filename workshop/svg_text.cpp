/*
 * Writes a Drawing as one SVG text: a white background, the shapes in list order so that later
 * ones cover earlier ones, and the labels on top. The coordinates stay in the drawing's own units
 * and only the printed size is divided by kSvgScale. The drawing's bounds must be set beforehand,
 * since every position is measured from them.
 */
#include "workshop/svg_text.h"

#include <cstdio>

namespace ducton {
namespace {

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// An ampersand or angle bracket in a title or label would break the XML. The text is walked once,
// so the ampersands that are put in are not escaped again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Driver and Exit are used for both closed and open shapes. The open ones need fill:none, because
// SVG fills an open polyline as if its ends were joined.
const char* Style(Ink ink, bool closed) {
  switch (ink) {
    case Ink::Panel:
      return "fill:#c8a165;stroke:#5a3d14;stroke-width:0.8";
    case Ink::Board:
      return "fill:#e2c48f;stroke:#5a3d14;stroke-width:0.8";
    case Ink::DeadSpace:
      return "fill:#dddddd;stroke:none";
    case Ink::CentreLine:
      return "fill:none;stroke:#0050c8;stroke-width:1.2;stroke-dasharray:8,4";
    case Ink::Mark:
      return "fill:none;stroke:#0050c8;stroke-width:1";
    case Ink::Driver:
      return closed ? "fill:#555555;stroke:#000000;stroke-width:0.8"
                    : "fill:none;stroke:#000000;stroke-width:1";
    case Ink::Exit:
      return closed ? "fill:#c00000;stroke:none" : "fill:none;stroke:#c00000;stroke-width:2";
    case Ink::Dimension:
      return "fill:none;stroke:#000000;stroke-width:0.6";
  }
  return "";
}

const char* TextColour(Ink ink) {
  switch (ink) {
    case Ink::CentreLine:
    case Ink::Mark:
      return "#0050c8";
    case Ink::Exit:
      return "#c00000";
    default:
      return "#000000";
  }
}

const char* AnchorName(Anchor a) {
  return a == Anchor::Middle ? "middle" : a == Anchor::End ? "end" : "start";
}

}  // namespace

std::string SvgText(const Drawing& d, const std::string& title) {
  const double w = d.maxX - d.minX, h = d.maxY - d.minY;
  auto px = [&](double x) { return Number(x - d.minX); };
  auto py = [&](double y) { return Number(d.maxY - y); };  // SVG's y runs down
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  // A drawing 800 units wide is given a width of 80 mm and a viewBox of 800, so one unit prints as
  // a tenth of a millimetre.
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         Number(w / kSvgScale) + "mm\" height=\"" + Number(h / kSvgScale) + "mm\" viewBox=\"0 0 " +
         Number(w) + " " + Number(h) + "\">\n";
  svg += "<title>" + Escaped(title) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + Number(w) + "\" height=\"" + Number(h) +
         "\" style=\"fill:#ffffff;stroke:none\"/>\n";
  for (const Shape& s : d.shapes) {
    std::string points;
    for (const Point& p : s.points) points += (points.empty() ? "" : " ") + px(p.x) + "," + py(p.y);
    svg += std::string(s.closed ? "<polygon" : "<polyline") + " points=\"" + points +
           "\" style=\"" + Style(s.ink, s.closed) + "\"/>\n";
  }
  for (const Label& l : d.labels) {
    // The px of the font size are viewBox units, so the text shrinks in print together with the
    // shapes.
    svg += "<text x=\"" + px(l.at.x) + "\" y=\"" + py(l.at.y) +
           "\" style=\"font-family:DejaVu Sans,sans-serif;font-size:" + Number(l.sizeMm) +
           "px;fill:" + TextColour(l.ink) + "\" text-anchor=\"" + AnchorName(l.anchor) + "\">" +
           Escaped(l.text) + "</text>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace ducton
