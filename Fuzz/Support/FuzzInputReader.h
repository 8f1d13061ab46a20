// A fuzz input read from the front; past its end every read gives zeros.
#pragma once

#include "Core.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class FFuzzInputReader
{
public:
	FFuzzInputReader(const uint8_t* InData, size_t InSize) : Data(InData), Size(InSize) {}
	UBOOL AtEnd() const { return Pos >= Size; }
	BYTE Byte() { return Pos < Size ? Data[Pos++] : 0; }
	// The next sizeof(T) bytes as a T.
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

	// A value of a plain type (byte, int, bool, float, vector, rotator) from the next bytes;
	// none for the other types.
	FScriptValue PlainValue(ECppProperty Type)
	{
		switch (Type)
		{
		case CPT_Byte:
			return FScriptValue(Byte());
		case CPT_Int:
			return FScriptValue(Value<INT>());
		case CPT_Bool:
			return FScriptValue::MakeBool(Byte() & 1);
		case CPT_Float:
			return FScriptValue(Value<FLOAT>());
		case CPT_Vector:
		{
			const FLOAT X = Value<FLOAT>(), Y = Value<FLOAT>(), Z = Value<FLOAT>();
			return FScriptValue(FVector(X, Y, Z));
		}
		case CPT_Rotator:
		{
			const INT Pitch = Value<INT>(), Yaw = Value<INT>(), Roll = Value<INT>();
			return FScriptValue(FRotator(Pitch, Yaw, Roll));
		}
		default:
			return FScriptValue();
		}
	}

private:
	const uint8_t* Data;
	size_t Size;
	size_t Pos = 0;
};
