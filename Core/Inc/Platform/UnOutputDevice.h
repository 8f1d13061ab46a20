// Output devices: the sinks of log lines and console answers.
#pragma once

#include "Platform/UnTemplate.h"

class CORE_API FOutputDevice
{
public:
	virtual ~FOutputDevice() = default;
	// One line of text with the event it belongs to (NAME_Log, NAME_Warning...).
	virtual void Serialize(const TCHAR* V, EName Event) = 0;
	virtual void Flush() {}
	virtual void TearDown() {}

	void Log(const TCHAR* S) { Serialize(S ? S : TEXT(""), NAME_Log); }
	void Log(EName Event, const TCHAR* S) { Serialize(S ? S : TEXT(""), Event); }
	void Log(const FString& S) { Serialize(*S, NAME_Log); }
	void Log(EName Event, const FString& S) { Serialize(*S, Event); }
	template <class... TArgs>
	void Logf(const TCHAR* Fmt, TArgs... Args)
	{
		ZOR_CHECK_FORMAT_ARGS(TArgs);
		LogfVarargs(NAME_Log, Fmt, Args...);
	}
	template <class... TArgs>
	void Logf(EName Event, const TCHAR* Fmt, TArgs... Args)
	{
		ZOR_CHECK_FORMAT_ARGS(TArgs);
		LogfVarargs(Event, Fmt, Args...);
	}
	void LogfVarargs(EName Event, const TCHAR* Fmt, ...);
};

// Drops everything.
class CORE_API FOutputDeviceNull : public FOutputDevice
{
public:
	void Serialize(const TCHAR*, EName) override {}
};

// Collects the text, without line breaks, into the string it is.
class CORE_API FStringOutputDevice : public FString, public FOutputDevice
{
public:
	FStringOutputDevice(const TCHAR* InStr = TEXT("")) : FString(InStr) {}
	void Serialize(const TCHAR* V, EName) override { *this += V; }
};

// Writes "Event: text" lines, UTF-8, to standard output.
class CORE_API FOutputDeviceStdout : public FOutputDevice
{
public:
	void Serialize(const TCHAR* V, EName Event) override;
	void Flush() override;
};

// Passes every line on to each of its devices.
class CORE_API FOutputDeviceRedirector : public FOutputDevice
{
public:
	void AddOutputDevice(FOutputDevice* Device)
	{
		if (Device)
			Devices.AddUniqueItem(Device);
	}
	void RemoveOutputDevice(FOutputDevice* Device) { Devices.RemoveItem(Device); }
	void Serialize(const TCHAR* V, EName Event) override
	{
		for (FOutputDevice* D : Devices)
			D->Serialize(V, Event);
	}
	void Flush() override
	{
		for (FOutputDevice* D : Devices)
			D->Flush();
	}
	void TearDown() override
	{
		for (FOutputDevice* D : Devices)
			D->TearDown();
		Devices.Empty();
	}

private:
	TArray<FOutputDevice*> Devices;
};

// Passes lines to GLog as warnings (the default GWarn).
class CORE_API FOutputDeviceWarn : public FOutputDevice
{
public:
	void Serialize(const TCHAR* V, EName Event) override;
};

// Fatal errors: logs the message to GLog as critical, then throws FFatalError.
class CORE_API FOutputDeviceError : public FOutputDevice
{
public:
	[[noreturn]] void Serialize(const TCHAR* V, EName Event) override;
};

// "Log", "Warning"...: the text of an event name.
CORE_API const TCHAR* appEventName(EName Event);

// The devices. Tests may point GLog and GWarn at devices of their own.
CORE_API extern FOutputDevice* GLog;
CORE_API extern FOutputDevice* GWarn;
CORE_API extern FOutputDevice* GError;
CORE_API extern FOutputDevice* GNull;
