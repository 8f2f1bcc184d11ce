#pragma once
// The design figures as one CSV row: 17 significant digits, an empty field for a value that does
// not exist. The batch tool's --figures, the searches and the studies write the same rows.

#include <string>
#include <vector>

#include "engine/design_figures.h"

namespace ducton {

// One column: its name in the header and its value in a row (NaN: an empty field).
struct FigureColumn {
  const char* name;
  double (*value)(const DesignFigures& f);
};
// In row order; the header, the rows and the manual page's list follow it.
const std::vector<FigureColumn>& FigureColumns();

const std::string& FiguresCsvHeader();  // without the line end

// Appends the row's fields, without the line end.
void AppendFiguresFields(std::string& out, const DesignFigures& f);
// The room the fields take at most, and the same fields written at `p`; returns their end.
int FiguresFieldsRoom();
char* WriteFiguresFields(char* p, const DesignFigures& f);
// As many empty fields, for a design the sweep cannot solve.
void AppendEmptyFiguresFields(std::string& out);
char* WriteEmptyFiguresFields(char* p);
// One figure with 17 significant digits; a value that is not finite appends nothing.
void AppendFigure(std::string& out, double v);

}  // namespace ducton
