// The table of Setting.ini's keys and the reading and writing of one key.
#include "OptionTable.h"

#include <cmath>

namespace ZorOptions
{
	namespace
	{
		using O = UZorvanthaOption;
		constexpr EDeviceRule NoRule = EDeviceRule::None;

		// The default travels as FLOAT for the integer kinds too and is cast back in ReadKey.
		// bClamped is 0, so ClampKey leaves these members alone.
		constexpr FOptionKey Boolean(const TCHAR* Section, const TCHAR* Key, INT O::*Member, INT Default,
			EDeviceRule Rule = NoRule, EOptionType Type = EOptionType::Bool)
		{
			return {Section, Key, Type, (FLOAT)Default, 0, 0.f, 0.f, Member, nullptr, nullptr, Rule, nullptr, nullptr};
		}
		// Bounds are inclusive and held as FLOAT; ClampKey casts them back to INT, which is exact
		// for small whole numbers such as the 0 to 2 used below.
		constexpr FOptionKey Integer(const TCHAR* Section, const TCHAR* Key, INT O::*Member, INT Default, INT Min,
			INT Max, EDeviceRule Rule = NoRule)
		{
			return {Section, Key, EOptionType::Int, (FLOAT)Default, 1, (FLOAT)Min, (FLOAT)Max, Member, nullptr, nullptr,
				Rule, nullptr, nullptr};
		}
		// The two audio commands default to null, which marks a real that no audio device holds.
		// Rows with AudioSet are the ones ApplyVolumes sends.
		constexpr FOptionKey Real(const TCHAR* Section, const TCHAR* Key, FLOAT O::*Member, FLOAT Default, FLOAT Min,
			FLOAT Max, const TCHAR* AudioGet = nullptr, const TCHAR* AudioSet = nullptr)
		{
			return {Section, Key, EOptionType::Real, Default, 1, Min, Max, nullptr, Member, nullptr, NoRule, AudioGet,
				AudioSet};
		}
	}

// One name yields both the file key and the member: FogRatio becomes TEXT("FogRatio"),
// &O::FogRatio. Renaming a member therefore renames its key, and values saved under the old key
// are no longer found.
#define ZOR_KEY(Name) TEXT(#Name), &O::Name
	// Row order matters. Load walks the rows from the top and sends the volumes when a run of
	// "Sound" rows ends, so those rows must stay together. KeyCount must equal the number of rows:
	// a smaller one does not compile, a larger one leaves rows at the end that have no key.
	const FOptionKey Keys[KeyCount] = {
		{TEXT("Screen"), TEXT("Resolution"), EOptionType::Text, 0.f, 0, 0.f, 0.f, nullptr, nullptr, &O::Resolution,
			EDeviceRule::Resolution, nullptr, nullptr},
		Boolean(TEXT("Screen"), ZOR_KEY(Fullscreen), 1),
		Boolean(TEXT("Screen"), ZOR_KEY(RenderSky), 1, EDeviceRule::RenderSky),
		Integer(TEXT("Screen"), ZOR_KEY(ShadowType), 1, 0, 2, EDeviceRule::ShadowType),
		Real(TEXT("Screen"), ZOR_KEY(ShadowDist), 1000.f, 500.f, 2000.f),
		Boolean(TEXT("Screen"), ZOR_KEY(UseGraphicCursor), 1, EDeviceRule::GraphicCursor),
		Real(TEXT("Screen"), ZOR_KEY(FogRatio), 1.f, 0.5f, 2.f),
		Real(TEXT("Screen"), ZOR_KEY(FilterDistance), 6000.f, 6000.f, 16000.f),
		Boolean(TEXT("Sound"), ZOR_KEY(ListenMusic), 1),
		Real(TEXT("Sound"), ZOR_KEY(MusicVolume), 0.5f, 0.f, 1.f, TEXT("GETMUSICVOLUME"), TEXT("SETMUSICVOLUME")),
		Boolean(TEXT("Sound"), ZOR_KEY(ListenSound), 1),
		Real(TEXT("Sound"), ZOR_KEY(SoundVolume), 0.5f, 0.f, 1.f, TEXT("GETSOUNDVOLUME"), TEXT("SETSOUNDVOLUME")),
		Boolean(TEXT("Game"), ZOR_KEY(ShowTooltip), 1),
		Boolean(TEXT("Game"), ZOR_KEY(TraceCamera), 1),
		Integer(TEXT("Game"), ZOR_KEY(ViewType), 2, 0, 2),
		Boolean(TEXT("Game"), ZOR_KEY(ShowNameAlways), 0),
		Boolean(TEXT("Game"), ZOR_KEY(ListenPartyInvite), 1),
		Boolean(TEXT("Game"), ZOR_KEY(ListenPartyJoin), 1),
		Boolean(TEXT("Game"), ZOR_KEY(ListenClanInvite), 1),
		Boolean(TEXT("Game"), ZOR_KEY(ListenClanJoin), 1),
		Boolean(TEXT("Game"), ZOR_KEY(ListenExchangeRequest), 1),
		Boolean(TEXT("Game"), ZOR_KEY(PinMinimap), 1),
		Boolean(TEXT("Game"), ZOR_KEY(ArmHelmet), 0),
		Boolean(TEXT("Game"), ZOR_KEY(ShowNpcName), 1),
		Boolean(TEXT("Game"), ZOR_KEY(ShowMonsterName), 0),
		Boolean(TEXT("Game"), ZOR_KEY(ShowItemName), 0),
		Boolean(TEXT("Chatting"), ZOR_KEY(ListenMessage), 1),
		Boolean(TEXT("Chatting"), ZOR_KEY(ListenShout), 1),
		Boolean(TEXT("Chatting"), ZOR_KEY(ListenWhisper), 1),
		Boolean(TEXT("Chatting"), ZOR_KEY(ListenTip), 1),
		Boolean(TEXT("Chatting"), ZOR_KEY(EraseMessage), 0),
		Integer(TEXT("Control"), ZOR_KEY(Turn180), 2, 0, 2),
		Boolean(TEXT("Control"), ZOR_KEY(Turn180KeyboardOnly), 1),
		Integer(TEXT("Control"), ZOR_KEY(RotateView), 1, 0, 2),
		Real(TEXT("Control"), ZOR_KEY(CameraTurnSpeed), 50.f, 30.f, 70.f),
		Boolean(TEXT("Control"), ZOR_KEY(UseEdgeTurn), 1, NoRule, EOptionType::BoolSavedAsInt),
	};
#undef ZOR_KEY

	// A linear search that respects letter case. The rows last as long as the program's static
	// data, so callers may hold the returned pointer without owning it.
	const FOptionKey* FindKey(const TCHAR* Name)
	{
		if (!Name)
			return nullptr;
		for (const FOptionKey& Row : Keys)
			if (appStrcmp(Row.Key, Name) == 0)
				return &Row;
		return nullptr;
	}

	// Refuses 0x00 to 0x1F and 0x7F. An empty text passes.
	UBOOL IsPlainText(const FString& Text)
	{
		// Every unit of the text, also those behind a zero that a file may hold.
		for (INT i = 0; i < Text.Len(); i++)
			if (Text[i] < 0x20 || Text[i] == 0x7F)
				return 0;
		return 1;
	}

	// Accepts digits, one lowercase x and digits, with nothing after them: "800x600" passes, while
	// "800X600", "800x" and "800x600x32" fail.
	UBOOL IsResolutionForm(const TCHAR* Text)
	{
		const TCHAR* S = Text;
		for (INT Part = 0; Part < 2; Part++)
		{
			if (!appIsDigit(*S))
				return 0;
			while (appIsDigit(*S))
				S++;
			// S steps over the x after the first number only; after the second it must rest on the
			// terminating zero.
			if (Part == 0 && *S++ != 'x')
				return 0;
		}
		return *S == 0;
	}

	void ClampKey(UZorvanthaOption& Option, const FOptionKey& Row)
	{
		if (!Row.bClamped)
			return;
		if (Row.RealMember)
		{
			FLOAT& Value = Option.*Row.RealMember;
			// With bounds of 500 and 2000, 100 becomes 500 and 3000 becomes 2000. A NaN fails both
			// comparisons and would pass through, so ReadKey has to replace it before this runs.
			Value = Value < Row.Min ? Row.Min : Value >= Row.Max ? Row.Max : Value;
		}
		else if (Row.IntMember)
		{
			INT& Value = Option.*Row.IntMember;
			Value = Value < (INT)Row.Min ? (INT)Row.Min : Value >= (INT)Row.Max ? (INT)Row.Max : Value;
		}
	}

	// Returns 1 when the file supplied the value. Numeric members are set either way, to the
	// default if the key is missing. A Text member keeps its old content on failure, and
	// LoadByDevice relies on the 0 to choose a resolution itself.
	UBOOL ReadKey(UZorvanthaOption& Option, const FOptionKey& Row)
	{
		UBOOL bRead = 0;
		switch (Row.Type)
		{
		case EOptionType::Text:
		{
			FString Value;
			if (!GConfig || !GConfig->GetString(Row.Section, Row.Key, Value, SettingFile) || !IsPlainText(Value))
				return 0;
			Option.*Row.TextMember = Value;
			return 1;
		}
		case EOptionType::Bool:
		case EOptionType::BoolSavedAsInt:
		{
			UBOOL Value = (UBOOL)Row.Default;
			bRead = GConfig && GConfig->GetBool(Row.Section, Row.Key, Value, SettingFile);
			Option.*Row.IntMember = Value;
			break;
		}
		case EOptionType::Int:
		{
			INT Value = (INT)Row.Default;
			bRead = GConfig && GConfig->GetInt(Row.Section, Row.Key, Value, SettingFile);
			Option.*Row.IntMember = Value;
			break;
		}
		case EOptionType::Real:
		{
			FLOAT Value = Row.Default;
			bRead = GConfig && GConfig->GetFloat(Row.Section, Row.Key, Value, SettingFile);
			// A value that is infinite or not a number gives way to the default and counts as not
			// read.
			if (!std::isfinite(Value))
			{
				Value = Row.Default;
				bRead = 0;
			}
			Option.*Row.RealMember = Value;
			break;
		}
		}
		// Clamping works on the member, so it has to follow the store. A value pulled into range
		// still counts as read.
		ClampKey(Option, Row);
		return bRead;
	}

	// Changes the configuration held in memory; Save flushes it to the file once, after the last
	// row.
	void WriteKey(const UZorvanthaOption& Option, const FOptionKey& Row)
	{
		if (!GConfig)
			return;
		switch (Row.Type)
		{
		case EOptionType::Text:
			GConfig->SetString(Row.Section, Row.Key, *(Option.*Row.TextMember), SettingFile);
			break;
		case EOptionType::Bool:
			GConfig->SetBool(Row.Section, Row.Key, Option.*Row.IntMember, SettingFile);
			break;
		// This kind is read like Bool but written as a number, so UseEdgeTurn is saved as 1 rather
		// than True.
		case EOptionType::BoolSavedAsInt:
		case EOptionType::Int:
			GConfig->SetInt(Row.Section, Row.Key, Option.*Row.IntMember, SettingFile);
			break;
		case EOptionType::Real:
			GConfig->SetFloat(Row.Section, Row.Key, Option.*Row.RealMember, SettingFile);
			break;
		}
	}
}
