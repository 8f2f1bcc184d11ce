/*
 * Builds the main window and lays it out: a column with the path field, the buttons and their
 * colour markers, the menu bar, and the canvas beside the column. The constructor makes the
 * widgets first, then derives the geometry from the group box, and last gives the state its
 * starting values and draws the first picture. What the widgets show comes from an AppState held
 * by reference, so it must outlive the window. Clicks and menu choices lead to slots of the same
 * class, and results return to the screen through ApplyUnits, ShowPathField and PaintCanvas.
 */
#include "graph/windows/form1.h"

#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "engine/frequency_grid.h"
#include "graph/cursor_readout.h"
#include "graph/draw_graphs.h"
#include "graph/main_state.h"
#include "graph/windows/canvas_view.h"
#include "window_base/dialog_font.h"
#include "window_base/widgets.h"

namespace ducton {

namespace {

constexpr int kClientHeight = 401;
constexpr int kButtonX = 8;
// The buttons reach from x 8 to 83, so a marker starts 5 pixels to their right and ends at 96,
// short of the canvas, which starts at 104.
constexpr int kMarkerX = 88;
constexpr int kMarkerSize = 8;
// Top edges in client pixels. Entry i belongs to the caption and the handler with the same index,
// and the first six entries also to kButtonKinds, so a button moved in one array must move in all
// of them.
constexpr std::array<int, 8> kButtonY{88, 120, 152, 184, 232, 264, 311, 344};
constexpr std::array<const char*, 8> kButtonCaptions{"Response",    "Excursion",   "Impedance",
                                                     "Group Delay", "Cone - Pipe", "Throat  Z",
                                                     "Bold",        "Wipe"};

// The graphs of the first six buttons, whose curve colours the markers beside them show.
constexpr std::array<GraphKind, 6> kButtonKinds{GraphKind::Response,  GraphKind::Excursion,
                                                GraphKind::Impedance, GraphKind::GroupDelay,
                                                GraphKind::ConePipe,  GraphKind::ThroatImpedance};

}  // namespace

Form1::Form1(AppState& state, QWidget* parent) : QMainWindow(parent), state_(state) {
  setWindowTitle(QStringLiteral(" Transmission Line Analog"));
  setFont(DialogFont());
  client_ = new CanvasView(state_.canvas, this);
  setCentralWidget(client_);
  // The source runs later, whenever a readout is wanted, so it reads shown_ and the state as they
  // are at that moment.
  client_->SetReadoutSource([this](int x, int y) { return CursorReadout(shown_, state_, x, y); });
  BuildLeftColumn();
  BuildMarkers();
  BuildMenu();
  // Needs the group box, and comes after the menu so that the menu bar counts in the size the
  // window takes.
  ComputeGeometry();

  SetStartState(state_);
  ApplyUnits();
  // ApplyUnits has just filled this field from the state, so the starting text has to be set after
  // it.
  edit1_->setText(QStringLiteral(" 0"));
  DrawStartupPicture(state_.canvas);
  PaintCanvas();
  // Must follow SetStartState: the snapshot is what a later check for a changed job compares with.
  TakeJobSnapshot(state_);
}

void Form1::SetDialogs(const DialogSet& dialogs) {
  dialogs_ = dialogs;
  // Taken again here, so that the state at the time the dialogs are wired becomes the starting
  // point for the question closeEvent asks.
  TakeJobSnapshot(state_);
}

void Form1::UpdateTitle() { setWindowTitle(QString::fromStdString(MainWindowTitle(state_))); }

void Form1::BuildLeftColumn() {
  groupBox_ = new QGroupBox(client_);
  groupBox_->setGeometry(8, 8, 75, 73);
  MakeLabel(groupBox_, QString(), QStringLiteral("Path length"), QPoint(8, 12));
  MakeLabel(groupBox_, QString(), QStringLiteral("difference -"), QPoint(8, 26));
  unitLabel_ = MakeLabel(groupBox_, QString(), QStringLiteral("m"), QPoint(12, 46));
  unitLabel_->setFixedWidth(16);

  edit1_ = new QLineEdit(groupBox_);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  // A child's position counts from the group box's corner at (8, 8), so the field at (28, 42)
  // stands at (36, 50) in the client area.
  edit1_->setGeometry(36 - 8, 50 - 8, 37, 21);
  edit1_->installEventFilter(this);

  using Handler = void (Form1::*)();
  // Handler i serves Button i + 1, so the array follows the order of the captions.
  const std::array<Handler, 8> handlers{
      &Form1::Button1Click, &Form1::Button2Click, &Form1::Button3Click, &Form1::Button4Click,
      &Form1::Button5Click, &Form1::Button6Click, &Form1::Button7Click, &Form1::Button8Click};
  for (int i = 0; i < 8; ++i) {
    auto* button =
        MakeButton(client_, QStringLiteral("Button%1").arg(i + 1),
                   QString::fromLatin1(kButtonCaptions[i]), QRect(kButtonX, kButtonY[i], 75, 25));
    connect(button, &QPushButton::clicked, this, handlers[i]);
    // The event filter turns Enter on a focused button into a click.
    button->installEventFilter(this);
    buttons_[i] = button;
  }
  SetColor(buttons_[0], QPalette::ButtonText, QColor(0, 0, 255));
}

void Form1::BuildMarkers() {
  // A filled square: a low comma glyph would be barely visible on screen.
  for (int i = 0; i < 6; ++i) {
    auto* marker = new QLabel(client_);
    marker->setGeometry(kMarkerX, kButtonY[i] + 8, kMarkerSize, kMarkerSize);
    // A label paints no background of its own by default; without this the Window colour set below
    // would not show.
    marker->setAutoFillBackground(true);
    const Rgb c = CurveColor(kButtonKinds[i]);
    SetColor(marker, QPalette::Window, QColor(c.r, c.g, c.b));
    markers_[i] = marker;
  }
}

void Form1::BuildMenu() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("Spkr Database"), this, &Form1::SpkrDatabaseClick);
  file->addAction(QStringLiteral("Open Job File"), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                  &Form1::OpenJobClick);
  // The actions gathered in commandShortcuts_ are also added to the explorer window, so their keys
  // work there too. Open Job File is left out, and its key acts for the main window alone.
  commandShortcuts_ << file->addAction(
      QStringLiteral("Save Job"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &Form1::SaveJobClick);
  file->addAction(QStringLiteral("Graph Open/Save"), this, &Form1::GraphFilesClick);
  commandShortcuts_ << file->addAction(QStringLiteral("Export Curves (FRD/ZMA)"),
                                       QKeySequence(Qt::CTRL | Qt::Key_E), this,
                                       &Form1::ExportClick);
  file->addSeparator();
  // Here, not under "&Driver": that title is a command of its own, with no items.
  file->addAction(QStringLiteral("Overlay Measurement…"), this, &Form1::OverlayClick);
  file->addAction(QStringLiteral("Clear overlays"), this, &Form1::ClearOverlaysClick);
  file->addAction(QStringLiteral("Fit From Impedance…"), this, &Form1::FitClick);
  file->addSeparator();
  // The port closes the enclosure's line, but "&Enclosure" is a command with no items too.
  file->addAction(QStringLiteral("End Port and Drivers…"), this, &Form1::EndPortClick);
  file->addAction(QStringLiteral("Build…"), this, &Form1::BuildClick);
  file->addAction(QStringLiteral("Design Report…"), this, &Form1::DesignReportClick);
  file->addSeparator();
  commandShortcuts_ << file->addAction(QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                                       this, &Form1::ExitClick);

  bar->addAction(QStringLiteral("&Driver"), this, &Form1::DriverClick);
  bar->addAction(QStringLiteral("&Enclosure"), this, &Form1::EnclosureClick);

  QMenu* hz = bar->addMenu(QStringLiteral("&Hz range"));
  // The number passed on is the low end of the range, which is enough to tell the three ranges
  // apart.
  hz->addAction(QStringLiteral(" 10 - 500"), this, [this] { HzRangeClick(10); });
  hz->addAction(QStringLiteral(" 20 - 1k"), this, [this] { HzRangeClick(20); });
  hz->addAction(QStringLiteral("100 - 5k"), this, [this] { HzRangeClick(100); });

  QMenu* msec = bar->addMenu(QStringLiteral("&Msec"));
  msec->addAction(QStringLiteral(" 10"), this, [this] { MsecClick(10); });
  msec->addAction(QStringLiteral(" 20"), this, [this] { MsecClick(20); });
  msec->addAction(QStringLiteral(" 40"), this, [this] { MsecClick(40); });

  QAction* info = bar->addAction(QStringLiteral("&Info"), this, &Form1::InfoClick);
  info->setShortcut(QKeySequence(Qt::Key_F1));
  QAction* print = bar->addAction(QStringLiteral("&Print"), this, &Form1::PrintClick);
  print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  commandShortcuts_ << print;
  // Kept in a member because UnitsClick rewrites its caption after each change of units.
  unitsAction_ = bar->addAction(QStringLiteral("&Units - metric"), this, &Form1::UnitsClick);
  bar->addAction(QStringLiteral("E&xplore"), this, &Form1::ExploreClick);
}

// Derives the canvas place and the window size from the group box's width, then centres the
// window. With the box 75 wide t is 1, so the canvas starts at x 21 + 8 + 75 = 104 and y 8, and
// the outer width is 120 plus the canvas width.
void Form1::ComputeGeometry() {
  const double t = groupBox_->width() / 75.0;
  canvasLeft_ = RoundHalfEven(21 * t) + groupBox_->x() + groupBox_->width();
  canvasTop_ = RoundHalfEven(8 * t);
  client_->SetCanvasOrigin(QPoint(canvasLeft_, canvasTop_));
  const int outerWidth = RoundHalfEven(16 * t) + canvasLeft_ + kCanvasWidth;
  // The client area is the outer width without the frame's border on both sides.
  client_->setFixedSize(outerWidth - 2 * kFrameBorder, kClientHeight);
  // Ties the window to the size its contents ask for, so the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  if (QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // Centres on the free area, whose corner need not be at 0: an area 1000 wide and a window 600
    // wide give an offset of 200 from its left edge.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
}

// Runs at start-up and after UnitsClick has switched the units; the factors are set first, then
// the label and the path field are shown anew.
void Form1::ApplyUnits() {
  ApplyUnitFactors(state_);
  unitLabel_->setText(QString::fromLatin1(UnitLabelText(state_.units)));
  ShowPathField();
}

// Overwrites whatever is in the field, so typed text must be committed before this is called, as
// Edit1Exit does.
void Form1::ShowPathField() {
  edit1_->setText(QString::fromStdString(PathFieldText(state_)));
  // A number wider than the field shows its sign and leading digits, not its tail.
  edit1_->setCursorPosition(0);
}

// Serves as the repaint callback of the graph context too. The update is only scheduled, so
// several calls in one command lead to one repaint; the readout is refreshed at once, since the
// curves may change while the mouse rests.
void Form1::PaintCanvas() {
  client_->update();
  client_->RefreshReadout();
}

}  // namespace ducton
