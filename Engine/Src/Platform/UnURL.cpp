// FURL: parsing, options and the text form.
#include "Engine.h"

// Turns travel text into a URL's fields and writes the fields back as text. The text constructor
// first fills the fields from the defaults or a base URL, then cuts the portal, options, protocol
// and host off the text in that order, and what remains is the map. Options stay whole strings
// such as "Name=Bob" in Op and are found by key with a linear search. The defaults are shared
// statics that StaticInit may replace from the config, so it has to run before URLs that should
// carry the configured values are built.
FString FURL::DefaultProtocol(TEXT("zor"));
FString FURL::DefaultName(TEXT("Player"));
FString FURL::DefaultMap(TEXT("Entry"));
FString FURL::DefaultLocalMap(TEXT("Entry"));
FString FURL::DefaultHost;
FString FURL::DefaultPortal;
FString FURL::DefaultMapExt(TEXT("zmp"));
INT FURL::DefaultPort = 7777;

namespace
{
	// The option's key: the text up to '=' (the whole option when it has none).
	FString OptionKey(const FString& Option)
	{
		// "Name=Bob" gives "Name", and "Listen" gives "Listen".
		INT Eq = Option.InStr(TEXT("="));
		return Eq == INDEX_NONE ? Option : Option.Left(Eq);
	}
}

FURL::FURL(const TCHAR* Filename)
	: Protocol(DefaultProtocol), Host(DefaultHost), Port(DefaultPort),
	  Map(Filename ? FString(Filename) : DefaultLocalMap), Portal(DefaultPortal)
{
}

FURL::FURL(const FURL* Base, const TCHAR* TextURL, ETravelType Type)
	: Protocol(DefaultProtocol), Host(DefaultHost), Port(DefaultPort), Map(DefaultMap), Portal(DefaultPortal)
{
	guard(FURL::FURL);
	check(TextURL);
	// Relative travel takes the whole location from the base. Partial travel takes only its
	// options, and without a base the defaults stand.
	if (Type == TRAVEL_Relative && Base)
	{
		Protocol = Base->Protocol;
		Host = Base->Host;
		Map = Base->Map;
		Portal = Base->Portal;
		Port = Base->Port;
	}
	if ((Type == TRAVEL_Relative || Type == TRAVEL_Partial) && Base)
		for (const FString& Option : Base->Op)
			if (OptionKey(Option) != TEXT("Game") && OptionKey(Option) != TEXT("Listen"))
				Op.AddItem(Option);

	FString Text(TextURL);
	while (Text.Len() && (Text[0] == ' ' || Text[0] == '\t'))
		Text = Text.Mid(1);
	while (Text.Len() && (Text[Text.Len() - 1] == ' ' || Text[Text.Len() - 1] == '\t'))
		Text = Text.LeftChop(1);
	// A blank inside the trimmed text rejects it. The fields keep their base or default values,
	// because nothing has been parsed yet.
	if (Text.InStr(TEXT(" ")) != INDEX_NONE || Text.InStr(TEXT("\t")) != INDEX_NONE)
	{
		Valid = 0;
		return;
	}

	// Portal and options.
	INT Hash = Text.InStr(TEXT("#"));
	// The portal is cut first, so a '?' after the '#' belongs to the portal and starts no option.
	if (Hash != INDEX_NONE)
	{
		Portal = Text.Mid(Hash + 1);
		Text = Text.Left(Hash);
	}
	INT Question = Text.InStr(TEXT("?"));
	if (Question != INDEX_NONE)
	{
		FString Options = Text.Mid(Question + 1);
		Text = Text.Left(Question);
		FString Option;
		while (Options.Split(TEXT("?"), &Option, &Options))
		{
			if (!Option.IsEmpty())
				AddOption(*Option);
		}
		if (!Options.IsEmpty())
			AddOption(*Options);
	}

	// Protocol: "proto://" or "proto:" of letters before any dot or slash.
	INT Colon = Text.InStr(TEXT(":"));
	if (Colon > 1)
	{
		UBOOL bLetters = 1;
		for (INT i = 0; i < Colon; i++)
			bLetters &= appIsAlpha(Text[i]);
		if (bLetters)
		{
			Protocol = Text.Left(Colon);
			Text = Text.Mid(Colon + 1);
			if (Text.Left(2) == TEXT("//"))
				Text = Text.Mid(2);
		}
	}

	// Host and port: the text before a slash, a "host:port", or a dotted name that is no
	// map file; what is left is the map.
	auto TakeHost = [&](const FString& HostPart) {
		INT PortColon = HostPart.InStr(TEXT(":"));
		Host = PortColon == INDEX_NONE ? HostPart : HostPart.Left(PortColon);
		if (PortColon != INDEX_NONE)
			Port = appAtoi(*HostPart.Mid(PortColon + 1));
	};
	INT Slash = Text.InStr(TEXT("/"));
	INT Dot = Text.InStr(TEXT("."));
	if (Slash != INDEX_NONE)
	{
		// A leading slash passes an empty host, so "/Entry" clears an inherited host.
		TakeHost(Text.Left(Slash));
		Text = Text.Mid(Slash + 1);
	}
	else if (Text.InStr(TEXT(":")) != INDEX_NONE
		|| (Dot != INDEX_NONE && Text.Mid(Dot + 1) != DefaultMapExt && Text.Mid(Dot + 1).InStr(TEXT(".")) == INDEX_NONE
			&& appIsDigit(Text[0])))
	{
		TakeHost(Text);
		// The whole text was the host, so the map stays the base's or the default.
		Text = FString();
	}

	if (!Text.IsEmpty())
		Map = Text;
	// Empty text is not stored in Map above, so an empty map here comes from the base or the
	// defaults.
	if (Protocol.IsEmpty() || Map.IsEmpty())
		Valid = 0;
	unguard;
}

void FURL::StaticInit()
{
	guard(FURL::StaticInit);
	if (!GConfig)
		return;
	auto Read = [](const TCHAR* Key, FString& Value) {
		FString Text;
		// An absent or empty entry keeps the current default, so the config cannot blank one out.
		if (GConfig->GetString(TEXT("URL"), Key, Text) && !Text.IsEmpty())
			Value = Text;
	};
	Read(TEXT("Protocol"), DefaultProtocol);
	Read(TEXT("Name"), DefaultName);
	Read(TEXT("Map"), DefaultMap);
	Read(TEXT("LocalMap"), DefaultLocalMap);
	Read(TEXT("Host"), DefaultHost);
	Read(TEXT("Portal"), DefaultPortal);
	Read(TEXT("MapExt"), DefaultMapExt);
	INT Value = 0;
	if (GConfig->GetInt(TEXT("URL"), TEXT("Port"), Value))
		DefaultPort = Value;
	unguard;
}

void FURL::StaticExit()
{
}

UBOOL FURL::IsInternal() const
{
	return Protocol == DefaultProtocol;
}

UBOOL FURL::IsLocalInternal() const
{
	return IsInternal() && Host.IsEmpty();
}

UBOOL FURL::HasOption(const TCHAR* Test) const
{
	// A matched option gives a pointer into its text even when its value is empty, so null can
	// only mean no match.
	return GetOption(Test, nullptr) != nullptr;
}

// The result points into the stored option, so it holds only until Op changes. For "Name=Bob" both
// "Name=" and "Name" return "Bob", while "Nam" does not match because an 'e' follows.
const TCHAR* FURL::GetOption(const TCHAR* Match, const TCHAR* Default) const
{
	const INT Len = appStrlen(Match);
	// An empty match has no last character for the tests below to look at.
	if (Len == 0)
		return Default;
	for (const FString& Option : Op)
	{
		if (appStrnicmp(*Option, Match, Len) != 0)
			continue;
		// "Name=" matches its key; "quiet" only the whole option or its key.
		if (Match[Len - 1] == '=' || Option[Len] == 0 || Option[Len] == '=')
			return *Option + Len + (Match[Len - 1] != '=' && Option[Len] == '=' ? 1 : 0);
	}
	return Default;
}

// Keeps one entry per key. A new value takes the old one's place in Op, so the order of the
// options, which String and operator== depend on, does not change.
void FURL::AddOption(const TCHAR* NewOption)
{
	const FString Key = OptionKey(FString(NewOption));
	for (FString& Option : Op)
		if (OptionKey(Option) == Key)
		{
			Option = FString(NewOption);
			return;
		}
	Op.AddItem(FString(NewOption));
}

void FURL::RemoveOption(const TCHAR* Key)
{
	// Runs backwards because a removal moves the later entries down.
	for (INT i = Op.Num() - 1; i >= 0; i--)
		if (OptionKey(Op(i)) == Key)
			Op.Remove(i);
}

FString FURL::MapPackageName() const
{
	// Cuts at the first dot: "Entry.zmp" gives "Entry".
	INT Dot = Map.InStr(TEXT("."));
	return Dot == INDEX_NONE ? Map : Map.Left(Dot);
}

FString FURL::String(UBOOL FullyQualified) const
{
	FString Result;
	if (Protocol != DefaultProtocol || FullyQualified)
		Result = Protocol + TEXT(":");
	if (!Host.IsEmpty())
	{
		Result += Host;
		if (Port != DefaultPort)
			Result += FString::Printf(TEXT(":%i"), Port);
		Result += TEXT("/");
	}
	Result += Map;
	for (const FString& Option : Op)
		Result += FString(TEXT("?")) + Option;
	if (!Portal.IsEmpty())
		Result += FString(TEXT("#")) + Portal;
	return Result;
}

// Options must match in order as well as in text. Valid is not compared.
UBOOL FURL::operator==(const FURL& Other) const
{
	if (Protocol != Other.Protocol || Host != Other.Host || Map != Other.Map || Port != Other.Port
		|| Op.Num() != Other.Op.Num() || Portal != Other.Portal)
		return 0;
	for (INT i = 0; i < Op.Num(); i++)
		if (Op(i) != Other.Op(i))
			return 0;
	return 1;
}

FArchive& operator<<(FArchive& Ar, FURL& U)
{
	// The same chain loads and saves, so its order is the stored format.
	return Ar << U.Protocol << U.Host << U.Map << U.Portal << U.Op << U.Port << U.Valid;
}
