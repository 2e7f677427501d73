#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "core/Callbacks.h"

namespace velmar {

// Collection operations shared by the network client, the pack store, the
// loaders, the key bindings and the game screen. One pass each.
class CollectionUtils {
 public:
  template <typename Map>
  static typename Map::mapped_type getOrDefault(const Map& map, const typename Map::key_type& key,
                                                typename Map::mapped_type fallback) {
    auto it = map.find(key);
    if (it == map.end() || isEmptyValue(it->second)) return fallback;
    return it->second;
  }

  // Looks up once; on a miss calls the factory once and stores its value.
  template <typename Map>
  static typename Map::mapped_type& getOrCreate(Map& map, const typename Map::key_type& key,
                                                const Factory<typename Map::mapped_type>& factory) {
    auto it = map.find(key);
    if (it != map.end() && !isEmptyValue(it->second)) return it->second;
    auto value = factory();
    if (it != map.end()) {
      it->second = std::move(value);
      return it->second;
    }
    return map.emplace(key, std::move(value)).first->second;
  }

  // Removes every element the predicate accepts; true when any was removed.
  template <typename Collection, typename Pred>
  static bool removeIf(Collection& collection, Pred&& predicate) {
    bool removed = false;
    for (auto it = collection.begin(); it != collection.end();) {
      if (predicate(*it)) {
        it = collection.erase(it);
        removed = true;
      } else {
        ++it;
      }
    }
    return removed;
  }

  template <typename Iterable>
  static std::string join(const std::string& separator, const Iterable& texts) {
    static_assert(std::is_convertible_v<decltype(*std::begin(texts)), std::string>, "join takes texts");
    std::string out;
    bool first = true;
    for (const auto& text : texts) {
      if (!first) out += separator;
      out += text;
      first = false;
    }
    return out;
  }

 private:
  // A held pointer that is empty counts as no value.
  template <typename V>
  static bool isEmptyValue(const V& value) {
    if constexpr (std::is_constructible_v<bool, const V&> && !std::is_arithmetic_v<V>) {
      return !static_cast<bool>(value);
    } else {
      return false;
    }
  }
};

}  // namespace velmar
