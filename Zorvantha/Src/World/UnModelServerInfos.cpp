#include "World/AModelServerInfos.h"

IMPLEMENT_CLASS(AMonsterServerInfo)
IMPLEMENT_CLASS(ANpcServerInfo)
IMPLEMENT_CLASS(AGuardStoneServerInfo)
IMPLEMENT_CLASS(AMatchStoneServerInfo)
IMPLEMENT_CLASS(APetServerInfo)
