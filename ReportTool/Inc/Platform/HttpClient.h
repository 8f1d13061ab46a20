// HTTP on libcurl in the shape of the session, connection and request handles that the
// uploader is written against. The peer and its host name are always verified.
#pragma once

#include "Platform/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef void CURL;
struct curl_slist;

// Request flags (our own values).
constexpr uint32_t INTERNET_FLAG_SECURE = 1u << 0; // TLS
constexpr uint32_t INTERNET_FLAG_RELOAD = 1u << 1; // no cache: nothing to do here
constexpr uint32_t INTERNET_FLAG_RESYNCHRONIZE = 1u << 2;

// What ends a transfer that makes no progress.
struct HttpLimits
{
	std::string CaFile; // empty: the system's authorities
	uint32_t ConnectTimeoutMs = 30000;
	uint32_t StallTimeoutSeconds = 60; // under 1 byte/s for this long
	const Event* Cancel = nullptr; // set: the transfer ends at once
};

// Starts the library once for the program; false when it cannot (the socket start-up).
bool StartHttp();

class HttpSession
{
public:
	// Null when no handle can be made.
	static std::unique_ptr<HttpSession> Open(const std::string& Agent, const HttpLimits& Limits);
	~HttpSession();
	CURL* Template() const { return Handle; }
	const HttpLimits& Limits() const { return TransferLimits; }

private:
	CURL* Handle = nullptr;
	HttpLimits TransferLimits;
};

class HttpConnection
{
public:
	// Resolves the host; null when it does not resolve.
	static std::unique_ptr<HttpConnection> Connect(HttpSession& Session, const std::string& Host, uint16_t Port);
	HttpSession& Session;
	std::string Host;
	uint16_t Port;
	std::string Addresses; // "a,b,[c]" as resolved, the only addresses connected to

	HttpConnection(HttpSession& InSession, std::string InHost, uint16_t InPort, std::string InAddresses)
		: Session(InSession), Host(std::move(InHost)), Port(InPort), Addresses(std::move(InAddresses))
	{
	}
};

// Where a send stopped.
enum class HttpFailure
{
	None,
	Sending, // connecting, the TLS handshake, the head or a body write
	NoAnswer, // the body went out, no complete answer head came back
	AnswerBody // the answer's body could not be read
};

struct HttpAnswer
{
	HttpFailure Failure = HttpFailure::None;
	std::string StatusText; // the status code as decimal text
	std::string Body; // the first bytes of the answer's body
};

class HttpRequest
{
public:
	// Null when the request cannot be prepared.
	static std::unique_ptr<HttpRequest> Open(HttpConnection& Connection, const std::string& Verb,
		const std::string& Path, const std::string& Referrer, const std::vector<std::string>& AcceptTypes,
		uint32_t Flags);
	~HttpRequest();
	bool AddHeader(const std::string& Line);

	// Sends the head announcing the chunks' total as the body length, the chunks in order, and
	// reads the answer head and up to MaxAnswer bytes of its body.
	HttpAnswer Send(const std::vector<std::string>& Chunks, size_t MaxAnswer);

	uint32_t Flags = 0;

private:
	HttpRequest(HttpConnection& InConnection) : Connection(InConnection) {}
	HttpConnection& Connection;
	CURL* Handle = nullptr;
	curl_slist* Headers = nullptr;
};
