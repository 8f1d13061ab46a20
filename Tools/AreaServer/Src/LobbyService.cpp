/*
 * Runs the lobby exchange after a login: it sends the opening packets, reads a request from app
 * data, decides it and builds the reply. ReadLobbyRequest fills a LobbyRequest, DecideLobby turns
 * that into a code and updates the caller's character list, and AnswerLobby wraps the code in the
 * reply for that request. The list is the only state changed here, and the caller owns it.
 */
#include "LobbyService.h"
#include "LobbyBodies.h"
#include "MessageFields.h"

#include <algorithm>

namespace AreaTest
{

	namespace
	{
		constexpr size_t LobbyHeaderSize = 6; // the id and the int32 0

		// Reads the fields in the order the create request carries them, which is not the order of
		// a character list record. The two texts after the hair are read only to move past them.
		bool ReadCreate(FieldReader& fields, LobbyCharacter& created)
		{
			uint8_t sex = 0;
			std::string unused;
			if (!fields.Text(created.Name) || !fields.Text(created.Race) || !fields.Byte(sex)
				|| !fields.Text(created.Hair) || !fields.Text(unused) || !fields.Text(unused)
				|| !fields.Text(created.Castle) || !fields.Text(created.Job))
				return false;
			created.Male = sex != 0;
			created.Level = 1;
			return true;
		}

		auto Listed(std::vector<LobbyCharacter>& characters, const std::string& name)
		{
			return std::find_if(characters.begin(), characters.end(),
				[&](const LobbyCharacter& character) { return character.Name == name; });
		}

		// A scripted success for a listed name keeps the one record of that name.
		void AddCreated(const LobbyRequest& request, bool listed, std::vector<LobbyCharacter>& characters, int& code)
		{
			// The code is changed in place: with the list full, even a scripted success turns into
			// Failed, so the client is not told of a character that was not stored.
			if (code != LobbyCode::Success || listed)
				return;
			if (characters.size() >= MaxLobbyCharacters)
				code = LobbyCode::Failed;
			else
				characters.push_back(request.Created);
		}
	}

	std::vector<OutPacket> LobbyAfterLogin(const std::vector<LobbyCharacter>& characters)
	{
		return {MakeTell(LobbyNoticeAppData()), MakeTell(CharacterListAppData(characters))};
	}

	std::optional<LobbyRequest> ReadLobbyRequest(const Bytes& appData)
	{
		if (appData.size() < 2)
			return std::nullopt;
		LobbyRequest request;
		// The id is little-endian: bytes 34 12 give 0x1234.
		request.Message = uint16_t(appData[0] | appData[1] << 8);
		if (request.Message != LobbyMessage::Create && request.Message != LobbyMessage::Delete
			&& request.Message != LobbyMessage::StartPlay)
			return std::nullopt;
		// A known id with a short header is still returned as a request, with no field read, so
		// the caller can decide and answer it.
		if (appData.size() < LobbyHeaderSize)
			return request;
		FieldReader fields(appData, LobbyHeaderSize);
		switch (request.Message)
		{
		case LobbyMessage::Create:
			request.Complete = ReadCreate(fields, request.Created);
			// DecideLobby looks up Name whatever the message, so a create request copies its name
			// there.
			request.Name = request.Created.Name;
			break;
		case LobbyMessage::Delete:
			request.Complete = fields.Text(request.Name);
			break;
		case LobbyMessage::StartPlay:
			request.Complete = fields.Text(request.Name);
			// The job flag is optional: a request that ends after the name stays complete.
			if (uint8_t jobChanged = 0; request.Complete && fields.Byte(jobChanged))
				request.JobChanged = jobChanged;
			break;
		}
		return request;
	}

	int DecideLobby(const LobbyRequest& request, const LobbyOptions& options, std::vector<LobbyCharacter>& characters)
	{
		if (!request.Complete)
			return LobbyCode::Failed;
		// This iterator is valid only until the list changes. Adding a character may move the
		// list, so later steps rely on found instead.
		const auto listed = Listed(characters, request.Name);
		const bool found = listed != characters.end();
		int code = LobbyCode::Success;
		switch (request.Message)
		{
		case LobbyMessage::Create:
			// A scripted answer skips the name checks, so a scripted success can add a name that
			// is not a plain word.
			if (options.CreateAnswer)
				code = *options.CreateAnswer;
			else if (found)
				code = LobbyCode::NameTaken;
			else if (!IsPlainWord(request.Name))
				code = LobbyCode::NameNotPlain;
			AddCreated(request, found, characters, code);
			break;
		case LobbyMessage::Delete:
			// The character goes only when the code is success and the name is listed; a scripted
			// failure keeps it, and a scripted success for an unknown name removes nothing.
			code = options.DeleteAnswer.value_or(found ? LobbyCode::Success : LobbyCode::Failed);
			if (code == LobbyCode::Success && found)
				characters.erase(listed);
			break;
		case LobbyMessage::StartPlay:
			code = options.StartAnswer.value_or(found ? LobbyCode::Success : LobbyCode::Failed);
			break;
		}
		return code;
	}

	OutPacket AnswerLobby(const LobbyRequest& request, int code)
	{
		const uint16_t reply = request.Message == LobbyMessage::Create ? LobbyMessage::CreateReply
			: request.Message == LobbyMessage::Delete                  ? LobbyMessage::DeleteReply
																	   : LobbyMessage::StartPlayReply;
		return MakeTell(LobbyReplyAppData(reply, code));
	}

	bool IsPlainWord(const std::string& text)
	{
		// all_of is true for an empty range, so the empty text needs its own test.
		return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
			return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
		});
	}

	std::string ScriptTextForm(const std::string& text)
	{
		if (IsPlainWord(text))
			return text;
		static const char Digits[] = "0123456789abcdef";
		std::string out = "hex:";
		// Read as unsigned, so that a byte above 127 does not give a negative index. The text "a
		// b" becomes hex:612062, and an empty text becomes hex: alone.
		for (unsigned char c : text)
		{
			out.push_back(Digits[c >> 4]);
			out.push_back(Digits[c & 15]);
		}
		return out;
	}

}
