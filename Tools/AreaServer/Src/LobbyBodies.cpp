/*
 * Builds the app data of the lobby's messages as flat byte sequences: a message id first, then
 * fields in a fixed order. The character list nests its writers, from list to character to worn
 * item, and they append to the same buffer. Values the server has no use for are still written as
 * zeros or empty texts, because leaving one out would shift the fields after it.
 */
#include "LobbyBodies.h"
#include "MessageFields.h"

#include <algorithm>

namespace AreaTest
{

	namespace
	{
		constexpr size_t SkippedRecordBytes = 16;
		constexpr int SkippedEquipInts = 3;

		// Item name, value, no named values, model, text, value, code, value, three skipped
		// ints, no skipped texts, no optional value, no second flag's value.
		void WriteEquip(RecordWriter& out, const LobbyEquip& equip)
		{
			out.Text(equip.Model);
			out.Int(0);
			out.Byte(0);
			out.Text(equip.Model);
			out.Text("");
			out.Int(0);
			out.Byte(0);
			out.Int(0);
			for (int i = 0; i < SkippedEquipInts; i++)
				out.Int(0);
			out.Int(0);
			out.Byte(0);
			out.Byte(0);
		}

		void WriteCharacter(RecordWriter& out, const LobbyCharacter& character)
		{
			out.Text(character.Name);
			out.Text(character.Race);
			out.Int(character.Male ? 1 : 0);
			out.Text(character.Job);
			out.Int(0);
			out.Int(character.LastTime);
			out.Text(""); // clan name
			out.Text(""); // clan title
			out.Text(character.Hair);
			out.Text("");
			out.Text("");
			out.Int(0); // alignment
			out.Text(character.Castle);
			out.Int(character.Level);
			// These zeros are raw bytes without a length before them.
			out.Out.insert(out.Out.end(), SkippedRecordBytes, uint8_t(0));
			for (int place = 0; place < LobbyBodyPlaces; place++)
			{
				// Each place gets a flag byte even when bare, so the reader can count places.
				// Should two items share a place, the later one in the list is written.
				const LobbyEquip* worn = nullptr;
				for (const LobbyEquip& equip : character.Equipment)
					if (equip.Place == place)
						worn = &equip;
				out.Byte(worn ? 1 : 0);
				if (worn)
					WriteEquip(out, *worn);
			}
			out.Byte(0); // no job change needed
		}
	}

	Bytes LobbyNoticeAppData()
	{
		Bytes bytes;
		RecordWriter out{bytes};
		out.Word(LobbyMessage::Notice);
		return bytes;
	}

	Bytes CharacterListAppData(std::span<const LobbyCharacter> characters)
	{
		Bytes bytes;
		RecordWriter out{bytes};
		out.Word(LobbyMessage::CharacterList);
		// The count and the loop use the same capped number, so the count byte matches the records
		// that follow. MaxLobbyCharacters must stay within 127 for the signed count byte.
		const size_t count = std::min(characters.size(), MaxLobbyCharacters);
		out.Byte(uint8_t(count));
		for (size_t i = 0; i < count; i++)
			WriteCharacter(out, characters[i]);
		return bytes;
	}

	Bytes LobbyReplyAppData(uint16_t reply, int code)
	{
		Bytes bytes;
		RecordWriter out{bytes};
		out.Word(reply);
		out.Int(0);
		// Only the create reply puts a separate result byte before a failure code. With code 5 it
		// ends in 1, 5, while the other replies end in 5 alone.
		if (reply != LobbyMessage::CreateReply)
			out.Byte(uint8_t(code));
		else if (code == LobbyCode::Success)
			out.Byte(0);
		else
		{
			out.Byte(1);
			out.Byte(uint8_t(code));
		}
		return bytes;
	}

}
