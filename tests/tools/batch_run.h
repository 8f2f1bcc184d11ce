/*
 * Gives each test a fresh temporary folder, runs the executable named by DUCTON_BATCH through the
 * shell, and hands back its exit code and both output streams. The streams go through two files in
 * that folder, which each run overwrites, and teardown deletes the folder with all that the test
 * put there.
 */
#pragma once
// Running the real ducton-batch from a test, in a folder of its own that goes with the test.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "files/file_read.h"

namespace ducton {

struct BatchOutcome {
  int code = -1;
  std::string out, err;
};

// Single quotes keep the shell from expanding anything; a quote inside closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
inline std::string ShellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string FileBytes(const std::string& path) {
  std::string bytes;
  LoadFileBytes(path, std::size_t{1} << 30, bytes);
  return bytes;
}

// The fields of one CSV line.
inline std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    // At the last field comma is npos, and the huge count makes substr run to the end. "a,,b"
    // gives three fields, an empty line one empty field.
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

class BatchRun : public ::testing::Test {
 protected:
  explicit BatchRun(const char* folder = "ducton_batch") : folder_(folder) {}

  void SetUp() override {
    const char* exe = std::getenv("DUCTON_BATCH");
    ASSERT_NE(exe, nullptr) << "DUCTON_BATCH names the executable";
    exe_ = exe;
    std::string pattern = "/tmp/" + folder_ + "_XXXXXX";
    // mkdtemp replaces the X's in place, so dir_ is taken from pattern only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { EXPECT_EQ(std::system(("rm -rf " + ShellQuoted(dir_)).c_str()), 0); }

  std::string File(const std::string& name) const { return dir_ + "/" + name; }

  // `prefix` goes before the command, in the same subshell: "env -u DISPLAY ", "ulimit -v 9; ".
  BatchOutcome Run(const std::vector<std::string>& args, const std::string& prefix = "") {
    // The parentheses put the prefix's own output into the same files.
    std::string cmd = "(" + prefix + ShellQuoted(exe_);
    for (const std::string& a : args) cmd += " " + ShellQuoted(a);
    cmd += ") >" + ShellQuoted(File("stdout")) + " 2>" + ShellQuoted(File("stderr"));
    const int status = std::system(cmd.c_str());
    BatchOutcome o;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = FileBytes(File("stdout"));
    o.err = FileBytes(File("stderr"));
    return o;
  }

  std::string folder_, exe_, dir_;
};

}  // namespace ducton
