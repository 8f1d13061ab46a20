// The client options by name: getters, setters and the toggle.
#include "OptionTable.h"
#include "Zorvantha.h"

using namespace ZorOptions;

namespace
{
	// The row of Name when it has the wanted kind of value.
	const FOptionKey* RealKey(const TCHAR* Name)
	{
		// Rows of another kind leave RealMember null, so they are turned away here like unknown
		// names, and callers need a single null test before they use the member.
		const FOptionKey* Row = FindKey(Name);
		return Row && Row->Type == EOptionType::Real ? Row : nullptr;
	}
	const FOptionKey* IntegerKey(const TCHAR* Name)
	{
		const FOptionKey* Row = FindKey(Name);
		return Row && Row->IsInteger() ? Row : nullptr;
	}
	const FOptionKey* TextKey(const TCHAR* Name)
	{
		const FOptionKey* Row = FindKey(Name);
		return Row && Row->Type == EOptionType::Text ? Row : nullptr;
	}
}

void UZorvanthaOption::GetOption(const TCHAR* Name, FLOAT& Value)
{
	const FOptionKey* Row = RealKey(Name);
	if (!Row)
		return;
	// MusicVolume and SoundVolume are the rows that carry an audio query; the other reals are
	// answered from their member.
	if (!Row->AudioGet)
	{
		Value = this->*Row->RealMember;
		return;
	}
	// With no audio device, Value keeps what the caller passed in.
	if (!Engine || !Engine->Audio)
		return;
	FStringOutputDevice Answer;
	Engine->Audio->Exec(Row->AudioGet, Answer);
	// The device's answer replaces the stored volume, so the next Save writes what the device
	// reported.
	this->*Row->RealMember = appAtof(*Answer);
	Value = this->*Row->RealMember;
}

void UZorvanthaOption::GetOption(const TCHAR* Name, INT& Value)
{
	// This name has no row in the key table, so it must be answered before the lookup. SetOption
	// finds no row for it and leaves the global alone.
	if (Name && appStrcmp(Name, TEXT("UseD3DCursor")) == 0)
	{
		Value = GUseD3DCursor;
		return;
	}
	if (const FOptionKey* Row = IntegerKey(Name))
		Value = this->*Row->IntMember;
}

void UZorvanthaOption::GetOption(const TCHAR* Name, FString& Value)
{
	if (const FOptionKey* Row = TextKey(Name))
		Value = this->*Row->TextMember;
}

void UZorvanthaOption::SetOption(const TCHAR* Name, FLOAT Value, INT bApply)
{
	const FOptionKey* Row = RealKey(Name);
	if (!Row)
		return;
	this->*Row->RealMember = Value;
	// With bApply set, the device gets the row's command and the value as text, for instance
	// "SETMUSICVOLUME 0.500000".
	if (Row->AudioSet && bApply && Engine && Engine->Audio)
		Engine->Audio->Exec(*FString::Printf(TEXT("%s %f"), Row->AudioSet, (double)Value), *GLog);
}

void UZorvanthaOption::SetOption(const TCHAR* Name, INT Value, INT bApply)
{
	const FOptionKey* Row = IntegerKey(Name);
	if (!Row)
		return;
	// Member refers to the field itself, so comparing its address picks out the options that have
	// extra rules below.
	INT& Member = this->*Row->IntMember;
	const INT Old = Member;
	const UBOOL bAudio = Engine && Engine->Audio;
	if (&Member == &ListenMusic)
	{
		// The previous setting is kept for Apply, which sends the MUSIC command when the two
		// values differ.
		if (bAudio)
			LastListenMusic = Old;
		Member = bAudio ? Value : 0;
	}
	else if (&Member == &ListenSound)
		Member = bAudio ? Value : 0;
	else
		Member = Value;

	if (&Member == &Fullscreen && bApply)
		ApplyFullscreen();
	if (&Member == &ViewType && Value != Old)
	{
		UViewport* Viewport = FirstViewport();
		if (AClientController* Controller = Viewport ? Cast<AClientController>(Viewport->Actor) : nullptr)
			Controller->ViewFlags &= ~1u;
	}
}

void UZorvanthaOption::SetOption(const TCHAR* Name, const TCHAR* Value, INT bApply)
{
	const FOptionKey* Row = TextKey(Name);
	// A text with control characters would break the line it is saved on.
	if (!Row || !Value || !IsPlainText(FString(Value)))
		return;
	this->*Row->TextMember = FString(Value);
	// Resolution is the table's one Text row, so applying a text always means applying the
	// resolution.
	if (bApply)
		ApplyResolution();
}

void UZorvanthaOption::ToggleOption(const TCHAR* Name, INT bApply)
{
	const FOptionKey* Row = FindKey(Name);
	if (!Row || !Row->IsBool())
		return;
	INT& Member = this->*Row->IntMember;
	if (&Member == &ListenMusic)
		LastListenMusic = Member;
	// Any nonzero value counts as on and becomes 0.
	Member = Member == 0 ? 1 : 0;
	if (&Member == &Fullscreen && bApply)
		ApplyFullscreen();
}
