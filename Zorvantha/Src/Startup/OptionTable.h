// The keys of Setting.ini, in the order Save writes them, with what Load, Save, the getters and
// the setters need of each: section, key, type, default, clamp and the member that holds it.
#pragma once

#include "Startup/UZorvanthaOption.h"

namespace ZorOptions
{
	// The file, as the configuration cache resolves it (relative to the base folder).
	inline constexpr const TCHAR* SettingFile = TEXT("Setting.ini");

	enum class EOptionType : BYTE
	{
		Text,
		Bool,
		// Read and toggled as a boolean, written with the integer setter.
		BoolSavedAsInt,
		Int,
		Real,
	};

	// What the display adapter decides in Load instead of the file.
	enum class EDeviceRule : BYTE
	{
		None,
		Resolution,
		RenderSky,
		ShadowType,
		GraphicCursor,
	};

	struct FOptionKey
	{
		const TCHAR* Section;
		const TCHAR* Key;
		EOptionType Type;
		FLOAT Default;
		UBOOL bClamped;
		FLOAT Min;
		FLOAT Max;
		// Exactly one of the three is set, after the type.
		INT UZorvanthaOption::*IntMember;
		FLOAT UZorvanthaOption::*RealMember;
		FString UZorvanthaOption::*TextMember;
		EDeviceRule DeviceRule;
		// For the volumes: the audio device's getter and setter commands.
		const TCHAR* AudioGet;
		const TCHAR* AudioSet;

		UBOOL IsInteger() const { return Type == EOptionType::Bool || Type == EOptionType::BoolSavedAsInt || Type == EOptionType::Int; }
		UBOOL IsBool() const { return Type == EOptionType::Bool || Type == EOptionType::BoolSavedAsInt; }
	};

	inline constexpr INT KeyCount = 36;
	extern const FOptionKey Keys[KeyCount];

	// The row of Name (case-sensitive), or null.
	const FOptionKey* FindKey(const TCHAR* Name);

	// Reads the row's key into its member: the default when the key is missing or a real is not
	// finite, then the clamp; 1 when the file's value was taken. A text that is missing or has
	// control characters leaves the member as it was (0).
	UBOOL ReadKey(UZorvanthaOption& Option, const FOptionKey& Row);
	// Writes the row's member with the setter of its type.
	void WriteKey(const UZorvanthaOption& Option, const FOptionKey& Row);
	// Applies the row's clamp: below Min gives Min, at or above Max gives Max.
	void ClampKey(UZorvanthaOption& Option, const FOptionKey& Row);

	// A text fit for Resolution: no control characters (a zero among them).
	UBOOL IsPlainText(const FString& Text);
	// "<digits>x<digits>", the only form sent to the viewport as SETRES.
	UBOOL IsResolutionForm(const TCHAR* Text);
}
