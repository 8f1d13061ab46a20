#include "ZorSoundContent.h"

namespace
{
	// The drop sounds of the demo's ground items: a one-hand weapon of grades 1 and 2 and a
	// staff of grade 3.
	const TCHAR* const DropSuffixes[] = {TEXT("OneHandMagic"), TEXT("OneHandDivine"), TEXT("Staff")};

	constexpr INT SampleRate = 8000;

	void PutLittleEndian(TArray<BYTE>& Out, DWORD Value, INT Bytes)
	{
		for (INT i = 0; i < Bytes; i++)
			Out.AddItem((BYTE)(Value >> (8 * i)));
	}

	void PutTag(TArray<BYTE>& Out, const char* Tag)
	{
		for (INT i = 0; i < 4; i++)
			Out.AddItem((BYTE)Tag[i]);
	}

	// A RIFF WAV of 8-bit mono samples: a click that falls off, Pitch samples a period.
	TArray<BYTE> ClickWav(INT Samples, INT Pitch)
	{
		TArray<BYTE> Wav;
		PutTag(Wav, "RIFF");
		PutLittleEndian(Wav, 36 + Samples, 4);
		PutTag(Wav, "WAVE");
		PutTag(Wav, "fmt ");
		PutLittleEndian(Wav, 16, 4);
		PutLittleEndian(Wav, 1, 2); // PCM
		PutLittleEndian(Wav, 1, 2); // mono
		PutLittleEndian(Wav, SampleRate, 4);
		PutLittleEndian(Wav, SampleRate, 4); // bytes a second
		PutLittleEndian(Wav, 1, 2); // block
		PutLittleEndian(Wav, 8, 2); // bits
		PutTag(Wav, "data");
		PutLittleEndian(Wav, Samples, 4);
		for (INT i = 0; i < Samples; i++)
		{
			const INT Loudness = 100 * (Samples - i) / Samples;
			Wav.AddItem((BYTE)(128 + ((i / Pitch) % 2 ? Loudness : -Loudness)));
		}
		return Wav;
	}
}

TArray<BYTE> ZorSoundContent::BuildEffectSoundPackage()
{
	guard(ZorSoundContent::BuildEffectSoundPackage);
	UPackage* Package = UObject::CreatePackage(nullptr, TEXT("EffectSound"));
	UPackage* Group = UObject::CreatePackage(Package, TEXT("Item"));
	constexpr INT Samples = SampleRate / 20;
	INT Pitch = 4;
	for (const TCHAR* Suffix : DropSuffixes)
	{
		USound* Sound = new (Group, FName(*(FString(TEXT("Drop")) + Suffix)), RF_Public | RF_Standalone) USound;
		Sound->FileType = FName(TEXT("WAV"));
		Sound->Data = ClickWav(Samples, Pitch++);
		Sound->Duration = (FLOAT)Samples / (FLOAT)SampleRate;
	}
	FPackageBuilder Builder{FName(TEXT("EffectSound"))};
	Builder.AddPackageObjects(Package);
	return Builder.Build();
	unguard;
}
