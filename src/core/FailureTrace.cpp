/*
 * Turns a caught exception into text by rethrowing it inside a local try block, since an
 * exception_ptr cannot be inspected directly. Type name and message are read separately and joined
 * into one description; a trace writes that description for the failure and then for its nested
 * causes in turn. An empty pointer gives "null", no message and no cause.
 */
#include "core/FailureTrace.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/TypeName.h"

namespace velmar {

namespace {

// Causes are followed a bounded number of times: a failure nested in itself
// must not loop.
constexpr int kMaxCauses = 16;

}  // namespace

std::string FailureTrace::typeName(std::exception_ptr failure) {
  if (!failure) return "null";
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    // The C++ runtime knows the type in flight even in a catch-all, so a thrown int gets a name
    // too.
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? TypeName::demangle(type->name()) : std::string("?");
  }
}

std::optional<std::string> FailureTrace::message(std::exception_ptr failure) {
  if (!failure) return std::nullopt;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    const char* what = e.what();
    if (what == nullptr) return std::nullopt;
    return std::string(what);
  } catch (...) {
    return std::nullopt;
  }
}

std::string FailureTrace::describe(std::exception_ptr failure) {
  std::string text = typeName(failure);
  std::optional<std::string> what = message(failure);
  if (what) text += ": " + *what;
  return text;
}

std::exception_ptr FailureTrace::cause(std::exception_ptr failure) {
  if (!failure) return nullptr;
  try {
    std::rethrow_exception(failure);
  } catch (const std::nested_exception& nested) {
    // The pointer is null when nothing was being handled at the throw, which ends the chain.
    return nested.nested_ptr();
  } catch (...) {
    return nullptr;
  }
}

std::string FailureTrace::trace(std::exception_ptr failure, const std::vector<std::string>& frames,
                                const std::string& newline) {
  std::string out = describe(failure) + newline;
  for (const std::string& frame : frames) out += frame + newline;
  std::exception_ptr next = cause(failure);
  // A longer chain is cut without a mark after 16 causes.
  for (int i = 0; next && i < kMaxCauses; ++i) {
    out += "Caused by: " + describe(next) + newline;
    next = cause(next);
  }
  return out;
}

}  // namespace velmar
