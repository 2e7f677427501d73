/*
 * Hands itself to the host, which carries out the reload.
 */
#include "net/AssetReloadTask.h"

#include "net/LoginClientHost.h"

namespace velmar {

void AssetReloadTask::run(LoginClientHost& host) const { host.reloadAssets(*this); }

}  // namespace velmar
