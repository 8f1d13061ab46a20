/*
 * Handles a return to the lobby by token: Issue stores a grant under a new token, AnswerReturn
 * sends that token, and DecideReconnect judges a later request by looking it up. The lookup does
 * not use the grant up; that takes a call to Spend. The readers give nothing for another message
 * id, but a value with Complete false for a message that is cut short.
 */
#include "ReturnService.h"
#include "MessageFields.h"

#include <random>

namespace AreaTest
{

	namespace
	{
		constexpr uint8_t VersionMajor = 0;
		constexpr uint8_t VersionMinor = 108;
		constexpr size_t LobbyHeaderSize = 6; // the id and the int32 0
		constexpr size_t PlainHeaderSize = 2; // the id
		constexpr int FreshTokenTries = 16;

		int32_t RandomToken()
		{
			static std::random_device device;
			return int32_t(device());
		}
	}

	int32_t ReturnTokens::Issue(ReturnGrant grant, const std::function<int32_t()>& source)
	{
		// A user holds one grant at a time, so issuing a new one ends the earlier token.
		std::erase_if(Grants, [&](const auto& held) { return held.second.Account.User == grant.Account.User; });
		int32_t token = source ? source() : RandomToken();
		for (int i = 1; i < FreshTokenTries && Grants.contains(token); i++)
			token = source ? source() : RandomToken();
		Grants[token] = std::move(grant);
		return token;
	}

	const ReturnGrant* ReturnTokens::Find(int32_t token) const
	{
		// The pointer reaches into Grants and must not be used once that grant is erased.
		const auto held = Grants.find(token);
		return held == Grants.end() ? nullptr : &held->second;
	}

	void ReturnTokens::Spend(int32_t token)
	{
		Grants.erase(token);
	}

	bool IsReturnRequest(const Bytes& appData)
	{
		return MessageId(appData) == ReturnMessage::GoLobby;
	}

	OutPacket AnswerReturn(int32_t token)
	{
		Bytes appData;
		RecordWriter out{appData};
		out.Word(ReturnMessage::LobbyOk);
		out.Int(token);
		return MakeTell(std::move(appData));
	}

	std::optional<ReconnectRequest> ReadReconnectRequest(const Bytes& appData)
	{
		if (MessageId(appData) != ReturnMessage::Reconnect)
			return std::nullopt;
		ReconnectRequest request;
		FieldReader fields(appData, LobbyHeaderSize);
		// Reading stops at the first missing field; a complete request has at least 6 + 1 + 1 + 4
		// = 12 bytes.
		request.Complete = appData.size() >= LobbyHeaderSize && fields.Byte(request.Major) && fields.Byte(request.Minor)
			&& fields.Int(request.Token);
		return request;
	}

	int DecideReconnect(const ReconnectRequest& request, const ReturnTokens& tokens)
	{
		// The version is judged before the token, but only in a complete request; a short one
		// gives WrongToken.
		if (request.Complete && (request.Major != VersionMajor || request.Minor != VersionMinor))
			return LoginCode::VersionMismatch;
		if (!request.Complete || !tokens.Find(request.Token))
			return ReturnCode::WrongToken;
		return LoginCode::Success;
	}

	std::optional<PlayContext> ReadPlayContext(const Bytes& appData)
	{
		if (MessageId(appData) != ReturnMessage::PlayContext)
			return std::nullopt;
		PlayContext context;
		FieldReader fields(appData, PlainHeaderSize);
		if (!fields.Text(context.A) || !fields.Text(context.B) || !fields.Text(context.C))
			return context;
		while (context.Slots.size() < PlayContextSlots)
		{
			PlayContextSlot slot;
			// Kind 0 has no text after it, so such a slot takes one byte.
			if (!fields.Byte(slot.Kind) || (slot.Kind != 0 && !fields.Text(slot.Text)))
				break;
			context.Slots.push_back(std::move(slot));
		}
		context.Complete = context.Slots.size() == PlayContextSlots;
		return context;
	}

}
