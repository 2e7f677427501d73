#pragma once

#include <cstdint>
#include <functional>

namespace velmar {

// The one-operation callback types passed between parts of the client.
template <typename T, typename U, typename R>
using BiFunction = std::function<R(T, U)>;
template <typename T>
using Consumer = std::function<void(T)>;
template <typename T, typename R>
using Function = std::function<R(T)>;
using IntConsumer = std::function<void(int32_t)>;
template <typename T>
using Supplier = std::function<T()>;
template <typename T>
using Factory = std::function<T()>;
template <typename T>
using Predicate = std::function<bool(const T&)>;

}  // namespace velmar
