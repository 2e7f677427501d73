#pragma once

#include <stdexcept>
#include <string>

namespace velmar {

// A server certificate was not trusted.
class CertificateError : public std::runtime_error {
 public:
  explicit CertificateError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace velmar
