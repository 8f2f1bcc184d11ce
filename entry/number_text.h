#pragma once
// Numbers as the program's CSV, curve and study files write them: std::to_chars, so the same
// text whatever the process locale. Not finite values come out as std::to_chars writes them
// ("inf", "-nan"); a file that leaves them out says so where it writes.

#include <string>

namespace ducton {

// General form with `digits` significant digits (17 reads back as the same double).
void AppendSignificant(std::string& out, double v, int digits = 17);

// The room the 17-digit and the shortest text of any double fit in.
constexpr int kNumberTextRoom = 32;
// The same texts written at `p`, which has kNumberTextRoom chars; they return the text's end.
char* WriteSignificant(char* p, double v);
char* WriteShortest(char* p, double v);
// The shortest text that reads back as the same double.
void AppendShortest(std::string& out, double v);
std::string ShortestText(double v);
// Fixed form with `decimals` (0..17) digits after the point.
std::string FixedDecimalsText(double v, int decimals);

}  // namespace ducton
