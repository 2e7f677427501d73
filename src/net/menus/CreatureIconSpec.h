#pragma once

namespace velmar {

// A creature or outfit drawn as a menu icon: eleven values in outfit order.
struct CreatureIconSpec {
  int subOutfit = 0;
  int lookType = 0;
  int hair = 0;
  int skin = 0;
  int body = 0;
  int misc = 0;
  int hairColor = 0;
  int skinColor = 0;
  int bodyColor1 = 0;
  int bodyColor2 = 0;
  int miscColor = 0;

  bool operator==(const CreatureIconSpec&) const = default;
};

}  // namespace velmar
