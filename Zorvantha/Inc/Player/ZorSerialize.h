// The base of the readers and writers that fill game objects from a message.
#pragma once

#include "ZorvanthaApi.h"

struct InPMsg;
class OutPMsg;

class ZORVANTHA_API FSerialize
{
public:
	FSerialize() = default;
	FSerialize(const FSerialize&) = default;
	FSerialize& operator=(const FSerialize&) = default;
	virtual ~FSerialize() = default;

	virtual void SerializeTo(OutPMsg*) {}
	virtual void SerializeFrom(InPMsg*) {}

	INT MajorVer() const { return Major; }
	INT MinorVer() const { return Minor; }

protected:
	INT Major = 0;
	INT Minor = 108;
};
