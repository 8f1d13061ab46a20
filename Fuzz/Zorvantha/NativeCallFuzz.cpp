// Natives called as a script would call them, with any arguments: the first byte picks the
// native, the rest are the arguments, each a type byte and its value. The frame must refuse
// what does not fit with a clean error, and the natives must take any text or number.
#include "FuzzSeeds.h"

#include "Zorvantha.h"

#include <cstring>
#include <iterator>

namespace
{
	struct FNativeCall
	{
		const TCHAR* Name;
		ECppProperty Result;
	};

	const FNativeCall Natives[] = {
		{TEXT("GetItemSellPriceString"), CPT_String},
		{TEXT("GetItemRepairPriceString"), CPT_String},
		{TEXT("CmpInt64"), CPT_Int},
		{TEXT("AddInt64"), CPT_String},
		{TEXT("SubInt64"), CPT_String},
		{TEXT("MulInt64"), CPT_String},
		{TEXT("DivInt64"), CPT_String},
		{TEXT("ModInt64"), CPT_String},
		{TEXT("GetLanguage"), CPT_String},
		{TEXT("GetLanguageFontFace"), CPT_String},
		{TEXT("SetLanguageFontFace"), CPT_None},
		{TEXT("GetServiceFlags"), CPT_Int},
		{TEXT("AddReference"), CPT_Int},
		{TEXT("ReleaseReference"), CPT_Int},
		{TEXT("AddResourceReferences"), CPT_None},
		{TEXT("UnloadTexture"), CPT_None},
		{TEXT("DynamicUnloadObject"), CPT_None},
	};

	// The input, read from the front; past its end every read gives zeros.
	class FReader
	{
	public:
		FReader(const uint8_t* InData, size_t InSize) : Data(InData), Size(InSize) {}
		UBOOL AtEnd() const { return Pos >= Size; }
		BYTE Byte() { return Pos < Size ? Data[Pos++] : 0; }
		template <class T>
		T Value()
		{
			T V{};
			BYTE Bytes[sizeof(T)] = {};
			for (BYTE& B : Bytes)
				B = Byte();
			std::memcpy(&V, Bytes, sizeof(T));
			return V;
		}
		FString Text()
		{
			FString S;
			for (INT Length = Byte(); Length > 0 && !AtEnd(); Length--)
				S += (TCHAR)Byte();
			return S;
		}

	private:
		const uint8_t* Data;
		size_t Size;
		size_t Pos = 0;
	};

	FScriptValue ReadArg(FReader& In, UObject* const (&Objects)[3])
	{
		switch (In.Byte() % CPT_MAX)
		{
		case CPT_Byte:
			return FScriptValue(In.Byte());
		case CPT_Int:
			return FScriptValue(In.Value<INT>());
		case CPT_Bool:
			return FScriptValue::MakeBool(In.Byte() & 1);
		case CPT_Float:
			return FScriptValue(In.Value<FLOAT>());
		case CPT_String:
			return FScriptValue(In.Text());
		case CPT_Name:
			return FScriptValue(FName(*In.Text()));
		case CPT_ObjectReference:
			return FScriptValue(Objects[In.Byte() % std::size(Objects)]);
		case CPT_Vector:
		{
			const FLOAT X = In.Value<FLOAT>(), Y = In.Value<FLOAT>(), Z = In.Value<FLOAT>();
			return FScriptValue(FVector(X, Y, Z));
		}
		case CPT_Rotator:
		{
			const INT Pitch = In.Value<INT>(), Yaw = In.Value<INT>(), Roll = In.Value<INT>();
			return FScriptValue(FRotator(Pitch, Yaw, Roll));
		}
		default:
			return FScriptValue();
		}
	}

	// One argument as the input spells it: its type byte, then its value.
	std::string Text(const char* S)
	{
		return std::string(1, (char)CPT_String) + std::string(1, (char)std::strlen(S)) + S;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FOutputDeviceNull Quiet;
	GLog = &Quiet;
	TCHAR FontFace[std::size(UObject::GLanguageFontFace)];
	appStrcpy(FontFace, UObject::GLanguageFontFace);
	UObject::StaticInit();
	ZORVANTHA::InitZorvantha();
	{
		UPackage* Package = UObject::CreatePackage(nullptr, TEXT("FuzzWorld"));
		ULevel* Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
		AActor* Controller = Level->SpawnActor(AClientController::StaticClass());
		// What an object argument may name: nothing, or objects the call may let go of.
		UObject* const Objects[3] = {nullptr, UObject::CreatePackage(nullptr, TEXT("FuzzLoose")),
			UObject::StaticConstructObject(UTexture::StaticClass())};
		FReader In(Data, Size);
		const FNativeCall& Native = Natives[In.Byte() % std::size(Natives)];
		TArray<FScriptValue> Args;
		while (!In.AtEnd() && Args.Num() < 8)
			Args.AddItem(ReadArg(In, Objects));
		try
		{
			appCallNative(Controller, Native.Name, Args, Native.Result);
		}
		catch (const FError&)
		{
		}
	}
	UObject::StaticExit();
	appStrcpy(UObject::GLanguageFontFace, FontFace);
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	auto Call = [](BYTE Native, std::string Args) { return std::string(1, (char)Native) + Args; };
	std::string Int(1, (char)CPT_Int);
	Int += std::string("\x10\x27\x00\x00", 4);
	return {
		Call(0, Int),
		Call(3, Text("9223372036854775807") + Text("1")),
		Call(6, Text("-9223372036854775808") + Text("-1")),
		Call(7, Text("7") + Text("")),
		Call(10, Text("Gulim")),
		Call(15, Int + std::string(1, (char)CPT_ObjectReference) + "\x02"),
		Call(16, std::string(1, (char)CPT_ObjectReference) + "\x01"),
	};
}
