// A device that keeps every line with its event, for tests.
#pragma once

#include "Platform/UnOutputDevice.h"

struct FRecordedLine
{
	FString Text;
	FName Event;
};

class CORE_API FOutputDeviceRecorder : public FOutputDevice
{
public:
	void Serialize(const TCHAR* V, EName Event) override { Lines.AddItem(FRecordedLine{FString(V), FName(Event)}); }

	// Whether a line contains Sub (case-sensitive); with an event, only lines of that event.
	UBOOL Contains(const TCHAR* Sub) const;
	UBOOL Contains(EName Event, const TCHAR* Sub) const;
	INT CountOf(EName Event) const;
	void Reset() { Lines.Empty(); }

	TArray<FRecordedLine> Lines;
};
