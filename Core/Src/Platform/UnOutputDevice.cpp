// Output devices and the global device pointers.
#include "Platform/UnOutputDevice.h"
#include "Platform/UnUtf8.h"

#include <cstdio>

void FOutputDevice::LogfVarargs(EName Event, const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	FString Text = appFormatV(Fmt, Args);
	va_end(Args);
	Serialize(*Text, Event);
}

const TCHAR* appEventName(EName Event)
{
	return FName::SafeString((INT)Event);
}

void FOutputDeviceStdout::Serialize(const TCHAR* V, EName Event)
{
	// Built whole and written with one call, so the parts of a line stay together.
	std::string Line = appToUtf8(appEventName(Event)) + ": " + appToUtf8(V) + "\n";
	std::fwrite(Line.data(), 1, Line.size(), stdout);
}

void FOutputDeviceStdout::Flush()
{
	std::fflush(stdout);
}

void FOutputDeviceWarn::Serialize(const TCHAR* V, EName Event)
{
	// Plain log events are raised to warnings, others keep their kind. The test against this stops
	// endless recursion when GLog points here.
	if (GLog && GLog != this)
		GLog->Serialize(V, Event == NAME_Log ? NAME_Warning : Event);
}

void FOutputDeviceError::Serialize(const TCHAR* V, EName)
{
	FString Message(V);
	if (GLog && GLog != this)
		GLog->Serialize(*Message, NAME_Critical);
	// Thrown after logging, so control never returns to whoever reported the error.
	throw FFatalError(Message);
}

namespace
{
	FOutputDeviceStdout GLogDefault;
	FOutputDeviceWarn GWarnDefault;
	FOutputDeviceError GErrorDefault;
	FOutputDeviceNull GNullDefault;
}

// Callers go through these pointers, so a device can be swapped at run time.
FOutputDevice* GLog = &GLogDefault;
FOutputDevice* GWarn = &GWarnDefault;
FOutputDevice* GError = &GErrorDefault;
FOutputDevice* GNull = &GNullDefault;
