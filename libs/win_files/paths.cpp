#include "paths.h"

#include <Poco/Path.h>

std::string joinPath(const std::string& base, const std::string& name) {
  Poco::Path joined(base);
  joined.append(Poco::Path(name));
  return joined.toString();
}
