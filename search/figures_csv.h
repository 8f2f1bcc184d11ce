#pragma once
// The design figures as one CSV row: 17 significant digits, an empty field for a value that does
// not exist. The batch tool's --figures and the studies write the same rows.

#include <string>

#include "engine/design_figures.h"

namespace ducton {

extern const char kFiguresCsvHeader[];  // without the line end

// Appends the row's fields, without the line end.
void AppendFiguresFields(std::string& out, const DesignFigures& f);
// As many empty fields, for a design the sweep cannot solve.
void AppendEmptyFiguresFields(std::string& out);
// One number with 17 significant digits; NaN appends nothing.
void AppendNumber(std::string& out, double v);
// The shortest text that reads back as the same number: for the values a study varies.
void AppendShortestNumber(std::string& out, double v);

}  // namespace ducton
