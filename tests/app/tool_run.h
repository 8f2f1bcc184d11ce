#pragma once
// Running the system's validators and packaging tools from a test, which skips when the tool
// is not installed (the set-up installs them).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace ducton {

struct ToolOutcome {
  int code = -1;
  std::string output;  // standard output and standard error together
};

inline ToolOutcome RunTool(const std::string& command) {
  ToolOutcome o;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return o;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) o.output.append(buffer, n);
  const int status = pclose(pipe);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

inline bool HaveTool(const std::string& name) { return RunTool("command -v " + name).code == 0; }

inline std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Every "(group 1)" match of `pattern` in `text`.
inline std::set<std::string> AllMatches(const std::string& text, const std::string& pattern) {
  std::set<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it)
    found.insert((*it)[1].str());
  return found;
}

#define DUCTON_NEED_TOOL(name) \
  if (!HaveTool(name)) GTEST_SKIP() << name << " is not installed (scripts/setup.sh installs it)"

}  // namespace ducton
