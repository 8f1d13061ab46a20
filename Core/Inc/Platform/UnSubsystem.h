// USubsystem: an object ticked by the object system (UObject::StaticTick),
// with console commands through FExec.
#pragma once

#include "Platform/UnClass.h"

// Something that answers console commands.
class CORE_API FExec
{
public:
	virtual ~FExec() = default;
	// 1 when Cmd was handled; answers go to Ar.
	virtual UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) = 0;
};

class CORE_API USubsystem : public UObject, public FExec
{
	DECLARE_ABSTRACT_CLASS(USubsystem, UObject, CLASS_Transient, Core)

public:
	USubsystem() = default;

	virtual void Tick(FLOAT DeltaTime) { (void)DeltaTime; }
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override
	{
		(void)Cmd;
		(void)Ar;
		return 0;
	}
};
