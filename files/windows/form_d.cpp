/*
 * Keeps a speaker database in db_ and shows its texts in a grid where they can be edited, opened,
 * saved, imported and exchanged with the design. Typed text goes from the editor to the cell and
 * then through StoreCell into db_; changes made to db_ itself go back to the grid through
 * RefreshTexts or SetCellText, with filling_ set so that they do not count as edits. Rows are
 * counted from 1 here, with 0 for the headings, while the table widget counts its records from 0.
 * Handlers that read or move rows commit the open editor first.
 */
#include "files/windows/form_d.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "files/database_rows.h"
#include "files/wdr_import.h"
#include "files/windows/database_grid.h"
#include "window_base/dialog_font.h"
#include "window_base/widgets.h"

namespace ducton {
namespace {

const char* const kFilter = "Database (*.dta)";
constexpr char kPendingClearAll = 'W';  // "Clear all" waits for "Yes"
const char* const kHeadings[4] = {" #", "  Manufacturer", "  Model", "  Description"};

QString Utf(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// The blank record's code-0 text is no text for the design: it would go raw into a saved job.
std::string DesignText(const QString& cell) {
  const std::string text = cell.toStdString();
  return IsBlankText(text) ? std::string() : text;
}

QGroupBox* MakeBox(QWidget* parent, const char* name, const QString& title, QRect r) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(r);
  return box;
}

QTableWidgetItem* TextItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  return item;
}

// Without the enabled flag neither mouse nor keys can make a number cell current.
QTableWidgetItem* NumberItem() {
  auto* item = new QTableWidgetItem;
  item->setFlags(Qt::NoItemFlags);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

// The order matters. SelectCell fires StringGrid1SelectCell, which stores a cell and hides
// panel1_, so the grid, the controls and the cleared database must be there before it.
FormD::FormD(AppState& state, QWidget* mainWindow) : FileWindow(mainWindow), state_(state) {
  setObjectName(QStringLiteral("FormD"));
  setWindowTitle(QStringLiteral("  Speaker Database"));
  setFont(DialogFont());
  setFixedSize(567, 437);
  pending_ = 0;
  BuildGrid();
  BuildControls();
  ClearSpeakerDatabase(db_);
  RefreshNumbers();
  RefreshTexts();
  SelectCell({1, 1});
  panel2_->show();
}

void FormD::BuildGrid() {
  grid_ = new DatabaseGrid(kSpeakerRecords, 4, this);
  grid_->setObjectName(QStringLiteral("StringGrid1"));
  grid_->setGeometry(8, 8, 365, 421);
  QStringList headings;
  for (const char* h : kHeadings) headings << QString::fromLatin1(h);
  grid_->setHorizontalHeaderLabels(headings);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->horizontalHeader()->setHighlightSections(false);
  grid_->horizontalHeader()->setFixedHeight(16);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setMinimumSectionSize(16);
  grid_->verticalHeader()->setDefaultSectionSize(16);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A long text is cut at the cell edge, not shortened; wrapped, it would still end in an
  // ellipsis on its last visible line.
  grid_->setTextElideMode(Qt::ElideNone);
  grid_->setWordWrap(false);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  QPalette palette = grid_->palette();  // number cells are disabled but must not look it
  palette.setColor(QPalette::Disabled, QPalette::Text,
                   palette.color(QPalette::Active, QPalette::Text));
  grid_->setPalette(palette);

  const double w = grid_->width();
  // With the grid 365 wide, the number column gets 365 / 12.17, rounded to 30, and each text
  // column 365 / 3.51, rounded to 104. Together they take 342, which leaves 23 for the frame and
  // the scroll bar.
  grid_->setColumnWidth(0, static_cast<int>(std::nearbyint(w / 12.17)));
  for (int c = 1; c <= 3; ++c) grid_->setColumnWidth(c, static_cast<int>(std::nearbyint(w / 3.51)));
  // Every cell needs an item of its own: CellText, SetCellText and the refresh methods use the
  // result of item() without a null check.
  for (int r = 0; r < kSpeakerRecords; ++r) {
    grid_->setItem(r, 0, NumberItem());
    for (int c = 1; c <= 3; ++c) grid_->setItem(r, c, TextItem(QString()));
  }

  // The signals are connected after the cells are filled, so putting the items in does not reach
  // CellEdited while the window is still being built.
  connect(grid_, &QTableWidget::currentCellChanged, this, &FormD::StringGrid1SelectCell);
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    CellEdited({item->column(), item->row()});
  });
  // The cell is noted on opening as well as on change: an editor closed without typing leaves the
  // cell alone, so itemChanged does not come, yet StoreEditedCell still has to know which cell it
  // was.
  connect(grid_, &DatabaseGrid::editorOpened, this, [this](GridCell tableCell) {
    edited_ = {tableCell.column, tableCell.row + 1};
  });
  connect(grid_, &DatabaseGrid::focusLost, this, &FormD::StoreEditedCell);
  connect(grid_, &DatabaseGrid::enterPressed, this, &FormD::StringGrid1KeyEnter);
}

void FormD::BuildControls() {
  auto* box1 = MakeBox(this, "GroupBox1", QStringLiteral("Data file"), QRect(381, 4, 178, 142));
  MakeLabel(box1, "Label1", QStringLiteral("Name"), QRect(8, 18, 100, 16));
  edit1_ = new QLineEdit(QStringLiteral("None"), box1);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  edit1_->setGeometry(8, 34, 162, 21);
  edit1_->setReadOnly(true);
  MakeLabel(box1, "Label3", QStringLiteral("Open new file"), QRect(8, 66, 120, 16));
  buttons_[1] = MakeButton(box1, "Button1", QStringLiteral("+"), QRect(145, 62, 25, 25));
  MakeLabel(box1, "Label4", QStringLiteral("Save revisions"), QRect(8, 96, 120, 16));
  buttons_[2] = MakeButton(box1, "Button2", QStringLiteral("+"), QRect(145, 92, 25, 25));
  label8_ = MakeLabel(box1, "Label8", QStringLiteral("Disk error!"), QRect(8, 115, 120, 14));
  SetColor(label8_, QPalette::WindowText, kErrorRed);
  label8_->hide();
  label9_ = MakeLabel(box1, "Label9", QString(), QRect(8, 129, 162, 14));
  SetColor(label9_, QPalette::WindowText, kErrorRed);
  label9_->hide();

  groupBox2_ = MakeBox(this, "GroupBox2", QString(), QRect(381, 154, 178, 56));
  buttons_[3] =
      MakeButton(groupBox2_, "Button3", QStringLiteral("OK - Copy  >"), QRect(8, 22, 162, 25));
  groupBox3_ = MakeBox(this, "GroupBox3", QString(), QRect(381, 218, 178, 56));
  buttons_[4] =
      MakeButton(groupBox3_, "Button4", QStringLiteral("<  Overwrite"), QRect(8, 22, 162, 25));

  MakeLabel(this, "Label5", QStringLiteral("Insert line above"), QRect(389, 292, 130, 16));
  buttons_[5] = MakeButton(this, "Button5", QStringLiteral("+"), QRect(526, 288, 25, 25));
  MakeLabel(this, "Label6", QStringLiteral("Delete line"), QRect(389, 324, 130, 16));
  buttons_[6] = MakeButton(this, "Button6", QStringLiteral("+"), QRect(526, 320, 25, 25));
  MakeLabel(this, "Label7", QString(), QRect(389, 352, 80, 16));
  buttons_[7] = MakeButton(this, "Button7", QStringLiteral("Clear all"), QRect(476, 348, 75, 25));
  buttons_[9] = MakeButton(this, "Button9", QStringLiteral("Import .wdr"), QRect(476, 376, 75, 25));
  buttons_[8] = MakeButton(this, "Button8", QStringLiteral("Return"), QRect(476, 404, 75, 25));

  panel1_ = new QFrame(this);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel1_->setAutoFillBackground(true);
  panel1_->setGeometry(100, 160, 180, 80);
  auto* question =
      MakeLabel(panel1_, "Label10", QStringLiteral("Are you sure?"), QRect(10, 12, 160, 16));
  question->setAlignment(Qt::AlignCenter);
  buttons_[10] = MakeButton(panel1_, "Button10", QStringLiteral("Yes"), QRect(10, 44, 75, 25));
  buttons_[11] = MakeButton(panel1_, "Button11", QStringLiteral("Cancel"), QRect(95, 44, 75, 25));
  panel1_->hide();

  panel2_ = new QFrame(this);
  panel2_->setObjectName(QStringLiteral("Panel2"));
  panel2_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel2_->setAutoFillBackground(true);
  panel2_->setGeometry(58, 120, 264, 40);
  auto* notice = MakeLabel(panel2_, "Label9", QStringLiteral("No data file or empty file"),
                           QRect(2, 2, 260, 36));
  notice->setAlignment(Qt::AlignCenter);
  panel2_->raise();
  panel1_->raise();

  // The index is the button's number in both arrays, and entry 0 is null in both, so the loop
  // skips it. A new button needs its handler at the same index, and the array sizes and the bound
  // in Button() must grow with it.
  void (FormD::*const clicks[12])() = {nullptr,
                                       &FormD::Button1Click,
                                       &FormD::Button2Click,
                                       &FormD::Button3Click,
                                       &FormD::Button4Click,
                                       &FormD::Button5Click,
                                       &FormD::Button6Click,
                                       &FormD::Button7Click,
                                       &FormD::Button8Click,
                                       &FormD::Button9Click,
                                       &FormD::Button10Click,
                                       &FormD::Button11Click};
  for (int i = 0; i < 12; ++i) {
    if (buttons_[i]) connect(buttons_[i], &QPushButton::clicked, this, clicks[i]);
  }
}

QPushButton* FormD::Button(int number) const {
  return number >= 0 && number < 12 ? buttons_[number] : nullptr;
}

QString FormD::Heading(int column) const { return QString::fromLatin1(kHeadings[column]); }

// Row 0 gives the heading, so the cell above record 1 has a text too; StoreCell relies on this.
// Other rows must lie within the table.
QString FormD::CellText(GridCell cell) const {
  if (cell.row == 0) return Heading(cell.column);
  return grid_->item(cell.row - 1, cell.column)->text();
}

// Changes only what the grid shows; the caller updates db_. The row must be 1 or more, as the
// headings have no item. Don't call it while filling_ is already set, because it leaves the flag
// false at the end.
void FormD::SetCellText(GridCell cell, const QString& text) {
  filling_ = true;
  grid_->item(cell.row - 1, cell.column)->setText(text);
  filling_ = false;
}

int FormD::SelectedRow() const { return grid_->currentRow() < 0 ? 1 : grid_->currentRow() + 1; }

// Moving to another cell runs StringGrid1SelectCell, which stores the last edited cell and drops a
// waiting "Clear all".
void FormD::SelectCell(GridCell cell) { grid_->setCurrentCell(cell.row - 1, cell.column); }

// Column 0 must not come here: whatever is not 1 or 2 ends up as the description.
std::string& FormD::Field(GridCell cell) {
  SpeakerRecord& r = db_.rows[cell.row];
  return cell.column == 1 ? r.manufacturer : cell.column == 2 ? r.model : r.description;
}

// Copies one cell into db_ after StoredCellText has compared it with the cell above. When the
// result is marked as taken from above, the grid cell is updated as well, so both hold the same
// text. For record 1 in column 2, the text above is the heading "  Model".
void FormD::StoreCell(GridCell cell) {
  // Keeps out the number column, whose text may be "New", and row 0, which has no record.
  if (cell.row < 1 || cell.row > kSpeakerRecords || cell.column < 1 || cell.column > 3) return;
  const StoredText stored = StoredCellText(CellText(cell).toStdString(),
                                           CellText({cell.column, cell.row - 1}).toStdString());
  if (stored.fromAbove) SetCellText(cell, Utf(stored.text));
  Field(cell) = stored.text;
}

void FormD::StoreEditedCell() { StoreCell(edited_); }

// Reached when the in-place editor hands its text to the cell; the window's own fills are not
// edits.
void FormD::CellEdited(GridCell tableCell) {
  // Also stops recursion: StoreCell may write the cell through SetCellText, and that change
  // arrives here again.
  if (filling_) return;
  edited_ = GridCell{tableCell.column, tableCell.row + 1};
  StoreEditedCell();
}

// Writes every number anew, 7 becoming "   7", which also wipes an earlier "New" mark. A method
// that sets "New" therefore has to call this first.
void FormD::RefreshNumbers() {
  filling_ = true;
  for (int row = 1; row <= kSpeakerRecords; ++row) {
    grid_->item(row - 1, 0)->setText(QString::asprintf("%4d", row));
  }
  filling_ = false;
}

// Needed after rows in db_ move or are cleared: StoreEditedCell later copies a cell's text back
// into db_, so an outdated grid would overwrite the new record.
void FormD::RefreshTexts() {
  filling_ = true;
  for (int row = 1; row <= kSpeakerRecords; ++row) {
    for (int c = 1; c <= 3; ++c) grid_->item(row - 1, c)->setText(Utf(Field({c, row})));
  }
  filling_ = false;
}

void FormD::ShowFromMain(char mode) {
  groupBox2_->setTitle(QStringLiteral("Copy data to speaker "));
  groupBox3_->setTitle(QStringLiteral("Data from speaker "));
  DuctonDialog::ShowFromMain(mode);
}

void FormD::ShowDiskError(bool shown, const QString& reason) {
  label8_->setVisible(shown);
  SetElidedText(label9_, reason);
  label9_->setVisible(shown);
}

// Clears DriverCopied on each activation, so that it is true afterwards only if Button3Click has
// copied a row since.
void FormD::FormActivate() {
  state_.DriverCopied = false;
  ShowDiskError(false);
  panel1_->hide();
  RefreshTexts();
  grid_->setFocus();
}

void FormD::FormDeactivate() {
  // The commit has to come first, or the store would read the cell's text from before the typing.
  grid_->CommitEditor();
  StoreEditedCell();
}

// edited_ still names the cell last edited, not the newly selected one, so its text is stored as
// the user moves on. Moving also cancels a waiting "Clear all", so a later "Yes" cannot act on it.
void FormD::StringGrid1SelectCell() {
  StoreEditedCell();
  panel1_->hide();
  pending_ = 0;
}

// Enter walks through the text columns of one row, 1 to 2 to 3 and back to 1. From the number
// column, or with no current cell, it goes to column 1.
void FormD::StringGrid1KeyEnter() {
  const int column = grid_->currentColumn();
  SelectCell({column >= 1 && column < 3 ? column + 1 : 1, SelectedRow()});
}

// Opening starts at the folder of the last file opened, saving at the last saved file itself, so
// its name is offered again. Both are empty until first used, which leaves the dialog at its own
// default.
FileDialogRequest FormD::Request(bool save) const {
  return FileDialogRequest{save, QString::fromLatin1(kFilter), QStringLiteral("DTA"),
                           save ? savePath_ : openFolder_};
}

void FormD::Button1Click() {
  grid_->CommitEditor();
  const QString path = ChooseFile(Request(false));
  if (!path.isEmpty()) OpenDatabaseFile(path);
}

void FormD::OpenDatabaseFile(const QString& path) {
  // Remembered before the load, so the next dialog starts in this folder even if the file turns
  // out to be unreadable.
  openFolder_ = QFileInfo(path).absolutePath();
  ShowDiskError(false);
  std::string bytes;
  const FileResult loaded = LoadWholeFile(path, kSpeakerDatabaseMaxFileBytes, bytes);
  // The file was not opened, so the window goes back to the user with the table, the file name and
  // the notice panel as they were.
  if (loaded.outcome == FileOutcome::CannotOpen) {
    ShowDiskError(true, loaded.error);
    return;
  }
  panel2_->hide();  // once the file is open, even when its reading fails
  if (loaded.outcome == FileOutcome::Failed) {
    ReportFileError(QStringLiteral("Error reading %1: %2").arg(FileNameOnly(path), loaded.error));
    return;
  }
  if (!ReadSpeakerDatabase(bytes, db_)) {
    ReportFileError(QStringLiteral("Read beyond end of file %1").arg(FileNameOnly(path)));
    return;
  }
  RefreshTexts();
  edit1_->setText(FileNameOnly(path));
  grid_->setFocus();
}

void FormD::Button2Click() {
  grid_->CommitEditor();
  StoreEditedCell();
  const QString path = ChooseFile(Request(true));
  if (path.isEmpty()) return;
  // Kept before the write, so after a failed save the dialog offers the same name again.
  savePath_ = path;
  ShowDiskError(false);
  const FileResult saved = SaveWholeFile(path, WriteSpeakerDatabase(db_));
  if (saved.outcome == FileOutcome::CannotOpen) {
    ShowDiskError(true, saved.error);
    return;
  }
  if (saved.outcome == FileOutcome::Failed) {
    ReportFileError(QStringLiteral("Error writing %1: %2").arg(FileNameOnly(path), saved.error));
    return;
  }
  edit1_->setText(FileNameOnly(path));
  grid_->setFocus();
}

// The window hides by itself here, so its deactivation step is not run by the hide.
void FormD::CloseForExchange() {
  grid_->CommitEditor();
  StoreEditedCell();
  HideAndReturn();
}

// The texts come from the cells, but the values are not shown in the grid and come from db_. The
// transfer record and DriverCopied must be complete before CloseForExchange hides the window.
void FormD::Button3Click() {
  grid_->CommitEditor();
  const int row = SelectedRow();
  DriverTransferRecord& t = state_.DriverTransfer;
  t.texts.manufacturer = DesignText(CellText({1, row}));
  t.texts.model = DesignText(CellText({2, row}));
  t.texts.description = DesignText(CellText({3, row}));
  t.values = db_.rows[row].values;
  state_.DriverCopied = true;
  CloseForExchange();
}

// Puts the driver from DriverTransfer into the selected row, texts and values.
void FormD::Button4Click() {
  grid_->CommitEditor();
  const int row = SelectedRow();
  const DriverTexts& t = state_.DriverTransfer.texts;
  // Done before the row gets its "New" below, which it would otherwise overwrite with the number.
  RefreshNumbers();
  const std::string* texts[3] = {&t.manufacturer, &t.model, &t.description};
  for (int c = 1; c <= 3; ++c) {
    SetCellText({c, row}, Utf(*texts[c - 1]));
    // SetCellText does not count as an edit, so the text must be stored explicitly. The columns go
    // through the same StoreCell rules as typed text.
    StoreCell({c, row});
  }
  db_.rows[row].values = state_.DriverTransfer.values;
  SetCellText({0, row}, QStringLiteral("New"));
}

// The row is not checked and must be a record's, counted from 1.
void FormD::PutRowValues(int row, const std::array<double, kSlots>& values) {
  RefreshNumbers();
  db_.rows[row].values = values;
  SetCellText({0, row}, QStringLiteral("New"));
}

// The editor is committed before the rows shift; otherwise its text would land in whichever record
// had moved into that place.
void FormD::Button5Click() {
  grid_->CommitEditor();
  if (!InsertBlankRow(db_, SelectedRow())) {
    // When InsertBlankRow returns false, nothing is redrawn and the selection goes to the last
    // row, in the same column or in column 1 if no text column was current.
    SelectCell({grid_->currentColumn() < 1 ? 1 : grid_->currentColumn(), kSpeakerRecords});
    return;
  }
  RefreshNumbers();
  RefreshTexts();
}

void FormD::Button6Click() {
  grid_->CommitEditor();
  DeleteRow(db_, SelectedRow());
  RefreshNumbers();
  RefreshTexts();
}

// Clears nothing yet: it sets pending_ and shows the question, and Button10Click does the work.
void FormD::Button7Click() {
  grid_->CommitEditor();
  pending_ = kPendingClearAll;
  panel1_->show();
  panel1_->raise();
  buttons_[10]->setFocus();
}

// Does not touch DriverCopied, so closing this way does not mark a driver as copied.
void FormD::Button8Click() { CloseForExchange(); }

// Declared outside the unnamed namespace because form_d.h names it in the signatures of FormD's
// methods.
struct ImportedFile {
  QString name;
  SpeakerRecord record;
  WdrImportResult result;
  int row = 0;  // 0: not imported
};

namespace {

QString SummaryLine(const ImportedFile& f) {
  return QString::fromStdString(ImportSummaryLine(f.name.toStdString(), f.row, f.record, f.result));
}

}  // namespace

// Reads all chosen files before it touches a row, since the number accepted decides where they go.
// With row 10 selected, three files of which the second fails, and a free run found at row 12, the
// first goes to row 12 and the third to 13, while the second keeps row 0.
void FormD::Button9Click() {
  grid_->CommitEditor();
  StoreEditedCell();
  const QStringList paths = ChooseFiles(FileDialogRequest{
      false, QStringLiteral("WinISD driver (*.wdr)"), QStringLiteral("wdr"), wdrFolder_});
  if (paths.isEmpty()) return;
  wdrFolder_ = QFileInfo(paths.constFirst()).absolutePath();
  std::vector<ImportedFile> files;
  int accepted = 0;
  for (const QString& path : paths) {
    ImportedFile f;
    f.name = FileNameOnly(path);
    f.result = ImportWdrFile(QFile::encodeName(path).toStdString(), f.record);
    if (f.result.ok) ++accepted;
    files.push_back(std::move(f));
  }
  // A single file that fails gets the error box and ends here; among several, a failure becomes a
  // line in the notice of ReportImport.
  if (files.size() == 1 && !files[0].result.ok) {
    ReportFileError(QString::fromStdString(files[0].result.message));
    return;
  }
  const int first = ImportRow(accepted);
  if (first < 0) return;  // the user kept the row
  PlaceImported(files, first);
  ReportImport(files, accepted, first);
}

// The selected row for one driver (asking before a row in use is replaced); for several, the
// first run of free rows from the selected one. -1 when the user declines, 0 for no room.
int FormD::ImportRow(int accepted) {
  const int selected = SelectedRow();
  if (accepted > 1) return FirstFreeRun(db_, selected, accepted);
  // accepted is 0 here when several files were chosen and all failed. The selected row is returned
  // without a question, and PlaceImported then changes nothing.
  if (accepted == 0 || IsFreeRow(db_.rows[selected])) return selected;
  QString name = CellText({1, selected}) + QLatin1Char(' ') + CellText({2, selected});
  // A blank record's texts hold the character with code 0, which trimmed() would leave in. If
  // nothing remains after both steps, the question names no driver.
  name.remove(QChar(0));
  name = name.trimmed();
  const QString question =
      QStringLiteral("Row %1 holds a driver%2. Replace it with the imported one?")
          .arg(selected)
          .arg(name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name));
  return AskYesNo(question) ? selected : -1;
}

// The rows that came in show "New", and the first of them is selected, in sight.
void FormD::PlaceImported(std::vector<ImportedFile>& files, int first) {
  const bool any =
      std::any_of(files.begin(), files.end(), [](const ImportedFile& f) { return f.result.ok; });
  if (first <= 0 || !any) return;
  int row = first;
  for (ImportedFile& f : files) {
    if (!f.result.ok) continue;
    db_.rows[row] = f.record;
    f.row = row++;
    // With several files, the value of the last accepted one remains.
    state_.importedDcResistance = f.result.dcResistance;
  }
  RefreshNumbers();
  for (const ImportedFile& f : files) {
    if (f.row == 0) continue;
    // The records are already in db_, so their texts only need showing and do not go through
    // StoreCell.
    for (int c = 1; c <= 3; ++c) SetCellText({c, f.row}, Utf(Field({c, f.row})));
    SetCellText({0, f.row}, QStringLiteral("New"));
  }
  // Selecting comes last because it stores the last edited cell; if that lies in an imported row,
  // the cell already shows the new text. If the row is selected already, the current column stays.
  if (first != SelectedRow()) SelectCell({1, first});
}

// One notice for everything but a single driver that came in whole.
void FormD::ReportImport(const std::vector<ImportedFile>& files, int accepted, int first) {
  const bool whole = files.size() == 1 && files[0].row > 0 && files[0].result.missing.empty();
  if (whole) return;
  QStringList lines;
  if (files.size() > 1) {
    // first is 0 when no run of free rows was long enough, so none were placed even though files
    // were accepted. A declined question does not get this far.
    const int placed = first > 0 ? accepted : 0;
    lines << QStringLiteral("Imported %1 of %2 files.").arg(placed).arg(files.size());
    if (accepted > 1 && first == 0)
      lines << QStringLiteral("There are not %1 free rows in a run from row %2.")
                   .arg(accepted)
                   .arg(SelectedRow());
  }
  bool missing = false;
  for (const ImportedFile& f : files) {
    lines << SummaryLine(f);
    // Only files that got a row count, as the closing hint is about rows now in the table.
    missing = missing || (f.row > 0 && !f.result.missing.empty());
  }
  if (missing)
    lines << QString()
          << QStringLiteral(
                 "Missing values keep a placeholder (0.10): type them in "
                 "before using the row.");
  ShowNotice(lines.join(QLatin1Char('\n')));
}

// Acts only while "Clear all" is waiting. It empties the table in memory; a file on disk changes
// only through Button2Click.
void FormD::Button10Click() {
  if (pending_ == kPendingClearAll) {
    ClearSpeakerDatabase(db_);
    RefreshNumbers();
    RefreshTexts();
  }
  pending_ = 0;
  panel1_->hide();
}

void FormD::Button11Click() {
  pending_ = 0;
  panel1_->hide();
}

}  // namespace ducton
