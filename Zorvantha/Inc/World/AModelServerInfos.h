// The records whose pawns come from the model cache: monsters, NPCs, guard stones, match
// stones and pets. So far the classes.
#pragma once

#include "World/AServerInfo.h"

class ZORVANTHA_API AMonsterServerInfo : public AModelServerInfo
{
	DECLARE_CLASS(AMonsterServerInfo, AModelServerInfo, 0, Zorvantha)

public:
	AMonsterServerInfo() = default;
};

class ZORVANTHA_API ANpcServerInfo : public AModelServerInfo
{
	DECLARE_CLASS(ANpcServerInfo, AModelServerInfo, 0, Zorvantha)

public:
	ANpcServerInfo() = default;
};

class ZORVANTHA_API AGuardStoneServerInfo : public AModelServerInfo
{
	DECLARE_CLASS(AGuardStoneServerInfo, AModelServerInfo, 0, Zorvantha)

public:
	AGuardStoneServerInfo() = default;
};

class ZORVANTHA_API AMatchStoneServerInfo : public AModelServerInfo
{
	DECLARE_CLASS(AMatchStoneServerInfo, AModelServerInfo, 0, Zorvantha)

public:
	AMatchStoneServerInfo() = default;
};

class ZORVANTHA_API APetServerInfo : public AModelServerInfo
{
	DECLARE_CLASS(APetServerInfo, AModelServerInfo, 0, Zorvantha)

public:
	APetServerInfo() = default;
};
