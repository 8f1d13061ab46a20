// The log as the session's waits see it: every line passes on to the log it wraps, and the
// lines that hold one of the texts waited for are kept until a wait takes them.
#pragma once

#include "ZorHost.h"

class FSessionLogWatch : public FOutputDevice
{
public:
	// Watches for Texts on the way to Next.
	FSessionLogWatch(FOutputDevice* InNext, const TArray<FString>& InTexts) : Next(InNext), Texts(InTexts) {}

	// Takes the first kept line holding Text; 0 when none came.
	UBOOL Take(const FString& Text);

	void Serialize(const TCHAR* V, EName Event) override;
	void Flush() override { Next->Flush(); }

private:
	FOutputDevice* Next;
	TArray<FString> Texts;
	TArray<FString> Kept;
};
