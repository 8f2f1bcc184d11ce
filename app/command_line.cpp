#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <algorithm>
#include <iostream>
#include <iterator>

#include "files/safe_save.h"

namespace ducton {
namespace {

const QCommandLineOption kHelp({QStringLiteral("h"), QStringLiteral("help")},
                               QStringLiteral("show this help and exit"));
const QCommandLineOption kVersion({QStringLiteral("v"), QStringLiteral("version")},
                                  QStringLiteral("show the version and exit"));

void AddOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      QStringLiteral("Designs transmission-line loudspeaker enclosures."));
  parser.addOption(kHelp);
  parser.addOption(kVersion);
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("a job file (.dcn) to open, or a speaker database "
                                              "(.dta) to open in the database window"),
                               QStringLiteral("[FILE.dcn | FILE.dta]"));
}

// The case of the extension does not matter, as in the file dialogs' filters.
StartupFileKind KindOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("dcn")) return StartupFileKind::Job;
  if (suffix == QLatin1String("dta")) return StartupFileKind::Database;
  return StartupFileKind::None;
}

// The options the application object takes for itself (QGuiApplication's, QApplication's and
// the X11 platform's): those that take the next argument as their value, and those that stand
// alone. Each may also be given with two dashes. Another platform leaves the X11 ones, and
// the command line read after the application object then refuses them.
const char* const kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "name",          "title",  "icon",
    "visual"};
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "testability",
                                      "qdevel",  "nograb",      "dograb"};
// Taken only in the form "-NAME=VALUE".
const char* const kQtJoinedOptions[] = {"style", "stylesheet", "qmljsdebugger"};

bool Among(const QString& name, const char* const* first, const char* const* last) {
  return std::any_of(first, last, [&name](const char* n) { return name == QLatin1String(n); });
}

QString QtError(const QCommandLineParser& parser) {
  QString text = parser.errorText();
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  if (!text.isEmpty()) text[0] = text[0].toLower();
  return text;
}

}  // namespace

CommandLine ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  AddOptions(parser);
  CommandLine line;
  if (!parser.parse(arguments)) {
    line.error = QtError(parser);
    return line;
  }
  line.help = parser.isSet(kHelp);
  line.version = parser.isSet(kVersion);
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    line.error = QStringLiteral("one file at a time, not %1").arg(files.size());
  } else if (files.size() == 1) {
    line.kind = KindOf(files.first());
    line.path = QFileInfo(files.first()).absoluteFilePath();
    if (line.kind == StartupFileKind::None) {
      line.error = QStringLiteral("'%1' is neither a job file (.dcn) nor a speaker database (.dta)")
                       .arg(files.first());
    }
  }
  return line;
}

namespace {

// Walks the arguments as the application object takes its own options: `kept` gets the rest.
// Returns the Qt option that lacks its value, or empty.
QString ScanQtOptions(const QStringList& arguments, QStringList& kept) {
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (i == 0 || !a.startsWith(QLatin1Char('-'))) {
      kept << a;
      continue;
    }
    const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
    const QString joined = name.section(QLatin1Char('='), 0, 0);
    if (Among(name, std::begin(kQtValueOptions), std::end(kQtValueOptions))) {
      if (++i == arguments.size()) return a;  // its value
    } else if (!Among(name, std::begin(kQtFlagOptions), std::end(kQtFlagOptions)) &&
               !(name.contains(QLatin1Char('=')) &&
                 Among(joined, std::begin(kQtJoinedOptions), std::end(kQtJoinedOptions)))) {
      kept << a;
    }
  }
  return {};
}

}  // namespace

CommandLine ReadCommandLineBeforeQt(const QStringList& arguments) {
  QStringList kept;
  // The application object would take it and then fail for want of it (or of a display).
  const QString lacking = ScanQtOptions(arguments, kept);
  if (!lacking.isEmpty()) {
    CommandLine line;
    line.error = QStringLiteral("option %1 needs a value").arg(lacking);
    return line;
  }
  return ReadCommandLine(kept);
}

QString ProgramUsage() {
  QCommandLineParser parser;
  AddOptions(parser);
  // Qt's first line names the program only when there is an application object.
  QString text = parser.helpText();
  text.remove(0, text.indexOf(QLatin1Char('\n')) + 1);
  return QStringLiteral("Usage: ducton [options] [FILE.dcn | FILE.dta]\n") + text +
         QStringLiteral("\nQt's own options, such as -platform or -style, are taken as well.\n");
}

QString ProgramVersion() { return QStringLiteral("ducton " DUCTON_VERSION); }

std::optional<int> AnswerCommandLine(const CommandLine& line) {
  if (!line.error.isEmpty()) {
    std::cerr << "ducton: " << line.error.toLocal8Bit().constData() << "\n"
              << ProgramUsage().toLocal8Bit().constData();
    return 2;
  }
  if (!line.help && !line.version) return std::nullopt;
  const QString text = line.help ? ProgramUsage() : ProgramVersion() + QLatin1Char('\n');
  // Written where standard output stands, each write checked: a full disk is no success.
  const SaveResult written = SafeSave("-", text.toLocal8Bit().toStdString());
  if (written.ok()) return 0;
  std::cerr << "ducton: cannot write to standard output: " << written.error << '\n';
  return 5;
}

}  // namespace ducton
