// The request frame on arbitrary typed parameters for every row: the first byte
// picks the row, the second the setting (log bits, no Client, the own record,
// the movement manager and its pawn, the level's game manager, Korean text,
// parameters of the row's own types), the rest are the parameters. Parameters
// of the row's own types must never make an error; any others may only make
// the frame's clean one.
#include "FuzzInputReader.h"
#include "FuzzSeeds.h"

#include "Zorvantha.h"

#include <cstdlib>
#include <iterator>

namespace
{
	enum : BYTE
	{
		SET_LogRequests = 0x01,
		SET_LogMoves = 0x02,
		SET_NoClient = 0x04,
		SET_OwnRecord = 0x08,
		SET_MovePawn = 0x10,
		SET_GameManager = 0x20,
		SET_Korean = 0x40,
		SET_OwnTypes = 0x80,
	};

	// The input, with its texts.
	class FReader : public FFuzzInputReader
	{
	public:
		using FFuzzInputReader::FFuzzInputReader;
		// A length byte, then that many UTF-16 units (any, lone surrogates too); a
		// length of 255 repeats one unit 3000 times, past the conversion's limit.
		FString Text()
		{
			const INT Length = Byte();
			FString S;
			if (Length == 255)
			{
				const TCHAR Unit = Value<TCHAR>();
				for (INT i = 0; i < 3000; i++)
					S += Unit ? Unit : TEXT('a');
				return S;
			}
			for (INT i = 0; i < Length && !AtEnd(); i++)
			{
				const TCHAR Unit = Value<TCHAR>();
				S += Unit ? Unit : TEXT(' ');
			}
			return S;
		}
	};

	FVector ReadVector(FReader& In)
	{
		return In.PlainValue(CPT_Vector).Vector;
	}

	FScriptValue AnyArg(FReader& In)
	{
		const ECppProperty Type = (ECppProperty)(In.Byte() % CPT_MAX);
		if (Type == CPT_String)
			return FScriptValue(In.Text());
		if (Type == CPT_StringArray)
			return FScriptValue::MakeStringArray({In.Text()});
		return In.PlainValue(Type);
	}

	// The parameters of one field, of its own types.
	void OwnArgs(FReader& In, const FRequestField& Field, TArray<FScriptValue>& Args)
	{
		switch (Field.Kind)
		{
		case ERequestKind::Byte:
			Args.AddItem(In.PlainValue(CPT_Byte));
			break;
		case ERequestKind::Integer:
			Args.AddItem(In.PlainValue(CPT_Int));
			break;
		case ERequestKind::Pos:
			Args.AddItem(In.PlainValue(CPT_Int));
			Args.AddItem(In.PlainValue(CPT_Int));
			break;
		case ERequestKind::String:
		case ERequestKind::Integer64:
			Args.AddItem(FScriptValue(In.Text()));
			break;
		case ERequestKind::Vector:
			Args.AddItem(In.PlainValue(CPT_Vector));
			break;
		case ERequestKind::Float:
			Args.AddItem(In.PlainValue(CPT_Float));
			break;
		case ERequestKind::Bool:
			Args.AddItem(In.PlainValue(CPT_Bool));
			break;
		case ERequestKind::Constant:
		case ERequestKind::OwnPlayerName:
		case ERequestKind::End:
			break;
		}
	}

	// A row's number and setting, then the parameters as AnyArg reads them.
	std::string Call(BYTE Row, BYTE Setting, const std::string& Args = "")
	{
		return std::string(1, (char)Row) + std::string(1, (char)Setting) + Args;
	}
	std::string TextArg(const std::string& Text, bool bTyped = false)
	{
		std::string Out = bTyped ? std::string(1, (char)CPT_String) : std::string();
		Out += (char)Text.size();
		for (char C : Text)
			Out += std::string{C, '\0'};
		return Out;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FOutputDeviceNull Quiet;
	GLog = &Quiet;
	INT RowCount = 0;
	const FRequestRow* const* Rows = ZorRequestRows(RowCount);
	FReader In(Data, Size);
	const FRequestRow& Row = *Rows[In.Byte() % RowCount];
	const BYTE Setting = In.Byte();

	const FString Language = UObject::GetLanguage();
	TCHAR FontFace[std::size(UObject::GLanguageFontFace)];
	appStrcpy(FontFace, UObject::GLanguageFontFace);
	UObject::StaticInit();
	ZORVANTHA::InitZorvantha();
	if (Setting & SET_Korean)
		UObject::SetLanguage(TEXT("Kor"));
	{
		UPackage* Package = UObject::CreatePackage(nullptr, TEXT("FuzzWorld"));
		ULevel* Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
		Level->GetLevelInfo()->bBegunPlay = 1;
		UZorNetInterface* Interface = ConstructObject<UZorNetInterface>();
		AClientController* Controller = Cast<AClientController>(Level->SpawnActor(AClientController::StaticClass()));
		Interface->SetController(Controller);
		if (Setting & SET_OwnRecord)
		{
			APlayerServerInfo* Record = Cast<APlayerServerInfo>(Level->SpawnActor(APlayerServerInfo::StaticClass()));
			Record->PlayerName = FName(TEXT("Fuzzer"));
			Controller->PSI = Record;
		}
		Interface->LogFlags = ((Setting & SET_LogRequests) ? 4u : 0u) | ((Setting & SET_LogMoves) ? 0x80000000u : 0u);
		if (Setting & SET_MovePawn)
		{
			Interface->MoveManager = new MoveManager(ZOR_MOVE_INTERVAL, ZOR_MOVE_SCALE, Interface->Client);
			APawn* Pawn = Cast<APawn>(Level->SpawnActor(APawn::StaticClass()));
			Controller->Possess(Pawn);
			Pawn->Location = ReadVector(In);
			Controller->Destination = ReadVector(In);
			Pawn->GroundSpeed = In.Value<FLOAT>();
			Interface->MoveManager->Pawn = Pawn;
		}
		if (Setting & SET_GameManager)
			Level->GetLevelInfo()->Game = Cast<AGameInfo>(Level->SpawnActor(AGameManager::StaticClass()));
		class Client* Saved = Interface->Client;
		if (Setting & SET_NoClient)
			Interface->Client = nullptr;

		TArray<FScriptValue> Args;
		if (Setting & SET_OwnTypes)
			for (INT i = 0; i < Row.NumFields; i++)
				OwnArgs(In, Row.Fields[i], Args);
		else
			while (!In.AtEnd() && Args.Num() < 8)
				Args.AddItem(AnyArg(In));
		try
		{
			appCallNative(Interface, Row.ScriptName, Args);
		}
		catch (const FError&)
		{
			// Parameters of the row's own types are always taken.
			if (Setting & SET_OwnTypes)
				std::abort();
		}
		Interface->Client = Saved;
	}
	UObject::StaticExit();
	UObject::SetLanguage(*Language);
	appStrcpy(UObject::GLanguageFontFace, FontFace);
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	const std::string Byte = std::string(1, (char)CPT_Byte) + "\x03";
	const std::string Int = std::string(1, (char)CPT_Int) + std::string("\x07\x00\x00\x00", 4);
	std::vector<std::string> Seeds;
	INT Count = 0;
	ZorRequestRows(Count);
	for (INT i = 0; i < Count; i++)
		Seeds.push_back(Call((BYTE)i, SET_OwnTypes | SET_LogRequests | SET_OwnRecord, std::string(64, '\x01')));
	Seeds.push_back(Call(6, SET_LogRequests, Byte + TextArg("hello", true)));
	Seeds.push_back(Call(6, SET_LogRequests | SET_Korean, Byte + std::string(1, (char)CPT_String) + "\xFF\x00\xAC"));
	Seeds.push_back(Call(7, SET_NoClient | SET_LogRequests, Byte + Int + Int));
	Seeds.push_back(Call(18, SET_OwnTypes, TextArg("report")));
	Seeds.push_back(Call(19, SET_OwnTypes | SET_MovePawn | SET_GameManager | SET_LogMoves, std::string(28, '\x40')));
	Seeds.push_back(Call(20, SET_OwnTypes | SET_MovePawn | SET_GameManager | SET_LogRequests, std::string(28, '\x7F')));
	return Seeds;
}
