// FURL: a travel address "protocol://host:port/map?option?option#portal".
//
// A URL without a host is local; its map is a package name (an extension such as ".zmp"
// is allowed and ignored when the package is looked up). The defaults come from the
// engine ini's [URL] section when the engine starts (FURL::StaticInit).
#pragma once

#include "Platform/EngineTypes.h"

class ENGINE_API FURL
{
public:
	FString Protocol; // "zor" for the game's own protocol
	FString Host; // empty for a local URL
	INT Port = 0;
	FString Map;
	TArray<FString> Op; // options, without their question marks
	FString Portal;
	INT Valid = 1; // 0 when the text could not be parsed

	static FString DefaultProtocol;
	static FString DefaultName;
	static FString DefaultMap;
	static FString DefaultLocalMap;
	static FString DefaultHost;
	static FString DefaultPortal;
	static FString DefaultMapExt;
	static INT DefaultPort;

	// The default local URL, or one naming the map Filename.
	explicit FURL(const TCHAR* Filename = nullptr);
	// TextURL read against Base: a partial or relative URL keeps what Base says it keeps.
	FURL(const FURL* Base, const TCHAR* TextURL, ETravelType Type);

	static void StaticInit();
	static void StaticExit();

	UBOOL IsInternal() const;
	UBOOL IsLocalInternal() const;
	// Options are matched by their key ("Name=" or the whole word), ignoring case.
	UBOOL HasOption(const TCHAR* Test) const;
	const TCHAR* GetOption(const TCHAR* Match, const TCHAR* Default) const;
	// Replaces an option of the same key, or appends it.
	void AddOption(const TCHAR* NewOption);
	void RemoveOption(const TCHAR* Key);
	// The package the map lives in: Map up to its first dot.
	FString MapPackageName() const;
	// The text form; FullyQualified adds the protocol and host of a local URL too.
	FString String(UBOOL FullyQualified = 0) const;

	UBOOL operator==(const FURL& Other) const;

	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FURL& U);
};
