/*
 * Holds ini files in memory as lists of sections and lines, so that values can be looked up by
 * name and changed while comments, blank lines and unchanged entries keep their text. A file name
 * is resolved to a path, Find loads that file on first use, and the getters and setters then work
 * on its lines. Setters change memory and mark the file dirty; Flush writes the dirty files. Init
 * has to run first, because it sets the two paths that the names System and User stand for.
 */
#include "Platform/UnConfig.h"
#include "Platform/IniSyntax.h"
#include "Platform/UnFile.h"
#include "Platform/UnOutputDevice.h"
#include "Platform/UnPlatform.h"

#include <algorithm>

FConfigCache* GConfig = nullptr;

namespace
{
	struct FNoCaseHash
	{
		size_t operator()(const FString& S) const { return appStrihash(*S); }
	};

	// One line of a file. Lines that are not "Key=Value" (comments, blank lines,
	// anything else) are kept as they were read.
	struct FConfigLine
	{
		// Without its line end. An entry added by SetValue leaves this empty, since bChanged makes
		// Compose build the line from Key and Value.
		FString Text;
		FString Key;
		FString Value;
		bool bEntry = false;
		bool bChanged = false;
	};

	struct FConfigSection
	{
		FString Name;
		FString Header; // the header line as read
		bool bHasHeader = false; // false for the lines before the first header
		std::list<FConfigLine> Lines;
		// Points into Lines. A std::list does not move its elements, so the pointers stay valid
		// when lines are inserted.
		std::unordered_map<FString, FConfigLine*, FNoCaseHash> FirstEntry;

		// emplace leaves an existing key alone, so with A=1 followed by A=2 lookups give 1, while
		// both lines remain in Lines.
		void Index(FConfigLine& Line) { FirstEntry.emplace(Line.Key, &Line); }
	};

	// Tests bEntry first because an entry added by SetValue has an empty Text and would otherwise
	// pass for a blank line.
	bool IsBlank(const FConfigLine& Line)
	{
		return !Line.bEntry && IniSyntax::IsBlank(std::u16string_view(Line.Text.GetText()));
	}

	FString Part(std::u16string_view Line, IniSyntax::FRange Range)
	{
		return FString(Line.substr(Range.Begin, Range.End - Range.Begin));
	}

	const TCHAR* OrEmpty(const TCHAR* S)
	{
		return S ? S : TEXT("");
	}
}

class FConfigCacheIni::FConfigFile
{
public:
	enum EEncoding
	{
		ENC_Bytes,
		ENC_Utf8Mark,
		ENC_Utf16
	};

	FString Path;
	bool bDirty = false;
	EEncoding Encoding = ENC_Bytes;
	FString LineEnd = FString(TEXT("\r\n"));
	bool bFinalLineEnd = true;
	std::list<FConfigSection> Sections;
	std::unordered_map<FString, FConfigSection*, FNoCaseHash> SectionIndex;

	explicit FConfigFile(const FString& InPath) : Path(InPath) {}

	void Read()
	{
		TArray<BYTE> Bytes;
		// A file that cannot be loaded stays empty with the default encoding and line end; a later
		// SetValue and Write can create it.
		if (Path.IsEmpty() || !appLoadFileToArray(Bytes, *Path))
			return;
		if (Bytes.Num() >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE)
			Encoding = ENC_Utf16;
		FString Text = appBytesToString(Bytes.GetData(), Bytes.Num());
		// The bytes are widened one to one, not decoded, so a UTF-8 mark shows up as three
		// characters. It is cut off here to keep it out of the first line, and Write puts it back.
		if (Encoding != ENC_Utf16 && Text.Len() >= 3 && Text[0] == 0xEF && Text[1] == 0xBB && Text[2] == 0xBF)
		{
			Encoding = ENC_Utf8Mark;
			Text = Text.Mid(3);
		}
		Parse(Text.GetText());
	}

	void Parse(const std::u16string& Text)
	{
		size_t FirstBreak = Text.find(u'\n');
		if (FirstBreak != std::u16string::npos)
			LineEnd = FString(FirstBreak > 0 && Text[FirstBreak - 1] == u'\r' ? TEXT("\r\n") : TEXT("\n"));
		bFinalLineEnd = Text.empty() || Text.back() == u'\n';

		FConfigSection* Current = nullptr;
		size_t Start = 0;
		while (Start < Text.size())
		{
			// With "A\r\nB" the first pass has End 2 and Next 3, then End drops to 1 and the view
			// is "A"; the second finds no break and takes "B" up to the size, 4.
			size_t End = Text.find(u'\n', Start);
			size_t Next = End == std::u16string::npos ? Text.size() : End + 1;
			if (End == std::u16string::npos)
				End = Text.size();
			if (End > Start && Text[End - 1] == u'\r')
				End--;
			const std::u16string_view View = std::u16string_view(Text).substr(Start, End - Start);
			const FString Line(View);
			Start = Next;

			IniSyntax::FRange NameRange, KeyRange, ValueRange;
			if (IniSyntax::SectionName(View, NameRange))
			{
				FString Name = Part(View, NameRange);
				// A header that repeats an earlier name continues that section: its lines are
				// added there and the second header line is not kept.
				Current = FindSection(*Name);
				if (!Current)
				{
					Current = &AddSection(Name, false);
					Current->Header = Line;
				}
				continue;
			}
			if (!Current)
				Current = &Prelude();
			FConfigLine& Entry = Current->Lines.emplace_back();
			Entry.Text = Line;
			if (Current->bHasHeader && IniSyntax::KeyLine(View, KeyRange, ValueRange))
			{
				Entry.Key = Part(View, KeyRange);
				Entry.Value = Part(View, ValueRange);
				Entry.bEntry = true;
				Current->Index(Entry);
			}
		}
	}

	FConfigSection& Prelude()
	{
		if (Sections.empty() || Sections.front().bHasHeader)
			Sections.emplace_front();
		return Sections.front();
	}

	FConfigSection* FindSection(const TCHAR* Name)
	{
		auto It = SectionIndex.find(FString(Name));
		return It == SectionIndex.end() ? nullptr : It->second;
	}

	// bSetOff is false while parsing, where blank lines come from the file itself. The blank line
	// it adds belongs to the section before.
	FConfigSection& AddSection(const FString& Name, bool bSetOff)
	{
		// A section added to a file is set off from the one before it by a blank line.
		if (bSetOff && !Sections.empty() && (Sections.back().Lines.empty() || !IsBlank(Sections.back().Lines.back())))
			Sections.back().Lines.emplace_back();
		FConfigSection& Section = Sections.emplace_back();
		Section.Name = Name;
		Section.bHasHeader = true;
		Section.Header = FString(TEXT("[")) + Name + TEXT("]");
		SectionIndex.emplace(Name, &Section);
		return Section;
	}

	const FString* FindValue(const TCHAR* Section, const TCHAR* Key)
	{
		FConfigSection* Sec = FindSection(Section);
		if (!Sec)
			return nullptr;
		auto It = Sec->FirstEntry.find(FString(Key));
		return It == Sec->FirstEntry.end() ? nullptr : &It->second->Value;
	}

	void SetValue(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value)
	{
		FConfigSection* Sec = FindSection(Section);
		if (!Sec)
			Sec = &AddSection(FString(Section), true);
		auto It = Sec->FirstEntry.find(FString(Key));
		if (It != Sec->FirstEntry.end())
		{
			FConfigLine& Line = *It->second;
			// An unchanged value leaves bDirty alone, so the file is not rewritten and the line
			// keeps its own spacing.
			if (appStrcmp(*Line.Value, Value) == 0)
				return;
			Line.Value = FString(Value);
			Line.bChanged = true;
			bDirty = true;
			return;
		}
		// New keys go after the section's last line that is not blank.
		auto Where = Sec->Lines.end();
		// With the lines A=1, B=2 and a blank one, Where moves back from the end to the blank
		// line, and the new key lands between B=2 and it.
		while (Where != Sec->Lines.begin() && IsBlank(*std::prev(Where)))
			--Where;
		FConfigLine& Line = *Sec->Lines.emplace(Where);
		Line.Key = FString(Key);
		Line.Value = FString(Value);
		Line.bEntry = true;
		Line.bChanged = true;
		Sec->Index(Line);
		bDirty = true;
	}

	FString Compose() const
	{
		FString Out;
		bool bFirst = true;
		// Line ends go between lines, so the last one can be left out when the file was read
		// without it.
		auto Emit = [&](const FString& Line) {
			if (!bFirst)
				Out += LineEnd;
			Out += Line;
			bFirst = false;
		};
		for (const FConfigSection& Section : Sections)
		{
			if (Section.bHasHeader)
				Emit(Section.Header);
			for (const FConfigLine& Line : Section.Lines)
				Emit(Line.bChanged ? Line.Key + TEXT("=") + Line.Value : Line.Text);
		}
		if (!bFirst && bFinalLineEnd)
			Out += LineEnd;
		return Out;
	}

	bool Write()
	{
		FString Text = Compose();
		const std::u16string& Units = Text.GetText();
		// A character of 0x100 or above does not fit in one byte. The switch to UTF-16 is kept in
		// Encoding, so later saves use it too.
		if (std::any_of(Units.begin(), Units.end(), [](TCHAR C) { return C >= 0x100; }))
			Encoding = ENC_Utf16;
		bool bOk;
		if (Encoding == ENC_Utf16)
			bOk = appSaveStringToFile(Text, *Path, 1);
		else if (Encoding == ENC_Utf8Mark)
			bOk = appSaveStringToFile(FString(TEXT("\u00EF\u00BB\u00BF")) + Text, *Path, 0);
		else
			bOk = appSaveStringToFile(Text, *Path, 0);
		// After a failed save the file stays dirty, which lets Flush keep it and try again next
		// time.
		if (bOk)
			bDirty = false;
		return bOk;
	}
};

FConfigCache::~FConfigCache()
{
}

FConfigCacheIni::FConfigCacheIni()
{
}
FConfigCacheIni::~FConfigCacheIni()
{
}

// Null, empty and System give the system path, User the user path. Other names get forward
// slashes, .ini if the last part has no dot, and the base directory if relative: "Mods\Foo"
// becomes "Mods/Foo.ini" below appBaseDir().
FString FConfigCacheIni::ResolveFilename(const TCHAR* Filename)
{
	if (!Filename || !*Filename || appStricmp(Filename, TEXT("System")) == 0)
		return SystemIni;
	if (appStricmp(Filename, TEXT("User")) == 0)
		return UserIni;
	FString Name = FString(Filename).Replace(TEXT("\\"), TEXT("/"));
	INT Slash = Name.InStr(TEXT("/"), 1);
	if (Name.Mid(Slash + 1).InStr(TEXT(".")) == INDEX_NONE)
		Name += TEXT(".ini");
	if (Name[0] != '/')
		Name = FString(appBaseDir()) + Name;
	return Name;
}

FConfigCacheIni::FConfigFile* FConfigCacheIni::Find(const TCHAR* Filename)
{
	FString Path = ResolveFilename(Filename);
	for (auto& File : Files)
		if (appStrcmp(*File->Path, *Path) == 0)
			return File.get();
	Files.push_back(std::make_unique<FConfigFile>(Path));
	Files.back()->Read();
	return Files.back().get();
}

const FString* FConfigCacheIni::FindValue(const TCHAR* Section, const TCHAR* Key, const TCHAR* Filename)
{
	return Find(Filename)->FindValue(OrEmpty(Section), OrEmpty(Key));
}

// True, Yes, On and 1 (any case) read 1, anything else (False, 0) 0: a boolean written with
// SetInt reads back as one.
UBOOL FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, UBOOL& Value, const TCHAR* Filename)
{
	const FString* Text = FindValue(Section, Key, Filename);
	if (!Text)
		return 0;
	Value = *Text == TEXT("True") || *Text == TEXT("Yes") || *Text == TEXT("On") || *Text == TEXT("1");
	return 1;
}

// Value is written only when the key is found, so the caller's default stays in place otherwise.
// GetBool, GetFloat and the FString form of GetString work the same way.
UBOOL FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, INT& Value, const TCHAR* Filename)
{
	const FString* Text = FindValue(Section, Key, Filename);
	if (!Text)
		return 0;
	Value = appAtoi(**Text);
	return 1;
}

UBOOL FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, FLOAT& Value, const TCHAR* Filename)
{
	const FString* Text = FindValue(Section, Key, Filename);
	if (!Text)
		return 0;
	Value = appAtof(**Text);
	return 1;
}

UBOOL FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, TCHAR* Value, INT Size, const TCHAR* Filename)
{
	// Unlike the FString form, this one clears Value before the lookup, so a missing key leaves an
	// empty string.
	if (!Value || Size <= 0)
		return 0;
	*Value = 0;
	const FString* Text = FindValue(Section, Key, Filename);
	if (!Text)
		return 0;
	appStrncpy(Value, **Text, Size);
	return 1;
}

UBOOL FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const TCHAR* Filename)
{
	const FString* Text = FindValue(Section, Key, Filename);
	if (!Text)
		return 0;
	Value = *Text;
	return 1;
}

// A missing key and an empty value look the same here. The pointer refers to the cached text, so
// copy it before the value is set or the file is flushed with Read.
const TCHAR* FConfigCacheIni::GetStr(const TCHAR* Section, const TCHAR* Key, const TCHAR* Filename)
{
	const FString* Text = FindValue(Section, Key, Filename);
	return Text ? **Text : TEXT("");
}

// Gives the entries in file order, repeated keys included, rebuilt as Key=Value. A section without
// entries still returns 1.
UBOOL FConfigCacheIni::GetSection(const TCHAR* Section, TArray<FString>& Lines, const TCHAR* Filename)
{
	Lines.Empty();
	FConfigSection* Sec = Find(Filename)->FindSection(OrEmpty(Section));
	if (!Sec)
		return 0;
	for (const FConfigLine& Line : Sec->Lines)
		if (Line.bEntry)
			Lines.AddItem(Line.Key + TEXT("=") + Line.Value);
	return 1;
}

TArray<FString> FConfigCacheIni::GetSectionNames(const TCHAR* Filename)
{
	TArray<FString> Names;
	for (const FConfigSection& Section : Find(Filename)->Sections)
		if (Section.bHasHeader)
			Names.AddItem(Section.Name);
	return Names;
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, UBOOL Value, const TCHAR* Filename)
{
	SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Filename);
}

void FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, INT Value, const TCHAR* Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%i"), Value), Filename);
}

void FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, FLOAT Value, const TCHAR* Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%f"), Value), Filename);
}

// Changes memory only; Flush does the saving. An empty key is dropped before Find, so it does not
// even load the file.
void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const TCHAR* Filename)
{
	if (!Key || !*Key)
		return;
	Find(Filename)->SetValue(OrEmpty(Section), Key, OrEmpty(Value));
}

// A null Filename means all loaded files here, not the system file as elsewhere. Read also drops
// the saved files, so the next Find loads them afresh from disk.
void FConfigCacheIni::Flush(UBOOL Read, const TCHAR* Filename)
{
	FString Only = Filename ? ResolveFilename(Filename) : FString();
	for (auto It = Files.begin(); It != Files.end();)
	{
		FConfigFile& File = **It;
		if (Filename && appStrcmp(*File.Path, *Only) != 0)
		{
			++It;
			continue;
		}
		if (File.bDirty && !File.Write())
			GLog->Logf(NAME_Warning, TEXT("Failed to save %s"), *File.Path);
		if (Read && !File.bDirty)
			It = Files.erase(It);
		else
			++It;
	}
}

// Unsaved changes go with the file, so call Flush first to keep them.
void FConfigCacheIni::UnloadFile(const TCHAR* Filename)
{
	FString Path = ResolveFilename(Filename);
	Files.remove_if([&](const std::unique_ptr<FConfigFile>& File) { return appStrcmp(*File->Path, *Path) == 0; });
}

void FConfigCacheIni::Init(const TCHAR* InSystem, const TCHAR* InUser, UBOOL RequireConfig)
{
	Files.clear();
	SystemIni = FString();
	UserIni = FString();
	// Resolved one at a time: "System" and "User" must not name each other yet.
	FString System = ResolveFilename(InSystem && *InSystem ? InSystem : TEXT("System.ini"));
	FString User = ResolveFilename(InUser && *InUser ? InUser : TEXT("User.ini"));
	SystemIni = System;
	UserIni = User;
	if (RequireConfig && !GFileManager->FileExists(*SystemIni))
		appErrorf(TEXT("Can't find configuration file %s"), *SystemIni);
}

void FConfigCacheIni::Exit()
{
	Flush(1);
	Files.clear();
}
