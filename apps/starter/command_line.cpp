/*
 * Reads the launcher's arguments. isSubProcessStart looks for an argument beginning with --type=,
 * ignoring ASCII case. chooseStartModule takes the name after /SD in the first argument, else the
 * name in the string resource, else leaves the default choice.
 */
#include "command_line.h"

#include "resource.h"

#include <cstring>

namespace {

// Any sub-process type: the renderer library tells them apart.
constexpr char kSubProcessSwitch[] = "--type=";
constexpr char kStartModuleSwitch[] = "/SD";
constexpr int kStartModuleNameBuffer = 100;

char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithIgnoringAsciiCase(const char* text, const char* prefix) {
  for (size_t i = 0; prefix[i] != '\0'; ++i) {
    // Text that ends before the prefix does fails, so "--typ" does not match.
    if (text[i] == '\0' || asciiLower(text[i]) != asciiLower(prefix[i]))
      return false;
  }
  return true;
}

}  // namespace

bool isSubProcessStart(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    if (argv[i] && startsWithIgnoringAsciiCase(argv[i], kSubProcessSwitch))
      return true;
  }
  return false;
}

StartModuleChoice chooseStartModule(int argc, char** argv, HINSTANCE resourceModule) {
  StartModuleChoice choice;
  // /SD is matched with its exact case, and only in the first argument.
  if (argc > 1 && argv[1] &&
      std::strncmp(argv[1], kStartModuleSwitch, std::strlen(kStartModuleSwitch)) == 0) {
    choice.source = StartModuleSource::switchArgument;
    choice.name = argv[1] + std::strlen(kStartModuleSwitch);
    // The name must leave room for the terminator: "/SDmain" gives "main", and 4 < 100 fits, while
    // a name of 100 characters does not.
    choice.fitsBuffer = choice.name.size() < static_cast<size_t>(kStartModuleNameBuffer);
    return choice;
  }

  char buffer[kStartModuleNameBuffer] = {};
  const int length = LoadStringA(resourceModule, IDS_START_MODULE, buffer, kStartModuleNameBuffer);
  // A missing resource gives 0, and the choice keeps its defaults.
  if (length <= 0)
    return choice;
  choice.source = StartModuleSource::resource;
  choice.name.assign(buffer, static_cast<size_t>(length));
  return choice;
}
