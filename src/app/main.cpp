/*
 * Parses the options and hands them to the host, whose result becomes the exit status; bad options
 * print the usage to stderr, a help request to stdout.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameHost.h"

int main(int argc, char** argv) {
  glyphora::CommandLine options;
  std::string error;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!glyphora::CommandLine::Parse(args, options, error)) {
    std::fprintf(stderr, "glyphora: %s\n%s", error.c_str(), glyphora::CommandLine::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(glyphora::CommandLine::Usage(), stdout);
    return 0;
  }
  glyphora::GameHost host(std::move(options));
  return host.Run();
}
