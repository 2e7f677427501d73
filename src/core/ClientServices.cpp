#include "core/ClientServices.h"

namespace velmar {

ClientServices::ClientServices(ClientSettings& settings, ClientGame& game) : settings_(settings), game_(game) {}

ClientServices::~ClientServices() = default;

}  // namespace velmar
