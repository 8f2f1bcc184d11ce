#pragma once
// The desktop program's own arguments, after Qt has taken its own (-platform, -style, ...):
// one job or speaker database file to open at start-up, --help or --version.

#include <QString>
#include <QStringList>
#include <optional>

namespace ducton {

enum class StartupFileKind { None, Job, Database };

struct CommandLine {
  bool help = false;
  bool version = false;
  StartupFileKind kind = StartupFileKind::None;
  QString path;
  QString error;  // not empty: the arguments are not the program's, and the usage follows
};

// arguments with the program name first, as QCoreApplication::arguments() has them.
CommandLine ReadCommandLine(const QStringList& arguments);

// ReadCommandLine of the arguments without the options the application object takes for
// itself (-platform NAME, -style=NAME, --reverse, ...), as it would leave them: read before
// there is one, the command line is answered without a display. A Qt option that lacks its
// value ("-platform" last) is an error of the command line.
CommandLine ReadCommandLineBeforeQt(const QStringList& arguments);
QString ProgramUsage();
QString ProgramVersion();  // "ducton 1.0"

// Prints the help or the version (standard output, exit 0; 5 when it cannot be written) or
// the error and the usage (standard error, exit 2); nothing when the program is to start.
std::optional<int> AnswerCommandLine(const CommandLine& line);

}  // namespace ducton
