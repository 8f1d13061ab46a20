/*
 * Sends HTTP requests through libcurl in three stages. The session holds an easy handle with the
 * common options, the connection looks up the host's addresses once, and each request works on a
 * duplicate of the session's handle. The later stages use the earlier ones, so the session must
 * outlive the connection and the connection its requests. During Send the callbacks share one
 * Transfer, which feeds the body out and collects the answer up to a limit.
 */
#include "Platform/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <mutex>
#include <netdb.h>

// The first call initialises libcurl, and concurrent callers wait for it; later calls get the same
// result, even if it was a failure.
bool StartHttp()
{
	static std::once_flag Once;
	static bool Started = false;
	std::call_once(Once, [] { Started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
	return Started;
}

std::unique_ptr<HttpSession> HttpSession::Open(const std::string& Agent, const HttpLimits& Limits)
{
	if (!StartHttp())
		return nullptr;
	CURL* Handle = curl_easy_init();
	if (!Handle)
		return nullptr;
	std::unique_ptr<HttpSession> Session(new HttpSession);
	Session->Handle = Handle;
	Session->TransferLimits = Limits;
	// Options set here reach each request through curl_easy_duphandle. libcurl copies the strings,
	// so Agent and Limits may go away.
	curl_easy_setopt(Handle, CURLOPT_USERAGENT, Agent.c_str());
	// Keeps libcurl from using signals for timeouts, which would disturb a program with several
	// threads.
	curl_easy_setopt(Handle, CURLOPT_NOSIGNAL, 1L);
	curl_easy_setopt(Handle, CURLOPT_PROTOCOLS_STR, "http,https");
	curl_easy_setopt(Handle, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
	curl_easy_setopt(Handle, CURLOPT_SSL_VERIFYPEER, 1L);
	curl_easy_setopt(Handle, CURLOPT_SSL_VERIFYHOST, 2L);
	if (!Limits.CaFile.empty())
		curl_easy_setopt(Handle, CURLOPT_CAINFO, Limits.CaFile.c_str());
	curl_easy_setopt(Handle, CURLOPT_CONNECTTIMEOUT_MS, long(Limits.ConnectTimeoutMs));
	// Less than one byte per second for StallTimeoutSeconds ends the transfer. The total time has
	// no limit, so a large upload may take long as long as it moves.
	curl_easy_setopt(Handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
	curl_easy_setopt(Handle, CURLOPT_LOW_SPEED_TIME, long(Limits.StallTimeoutSeconds));
	return Session;
}

HttpSession::~HttpSession()
{
	curl_easy_cleanup(Handle);
}

// Only resolves the name; no socket is opened before Send. Null means that the lookup failed or
// gave no IPv4 or IPv6 address.
std::unique_ptr<HttpConnection> HttpConnection::Connect(HttpSession& Session, const std::string& Host, uint16_t Port)
{
	addrinfo Hints = {};
	Hints.ai_family = AF_UNSPEC;
	// Without a socket type, getaddrinfo would list an address once for each type.
	Hints.ai_socktype = SOCK_STREAM;
	addrinfo* Found = nullptr;
	if (Host.empty() || getaddrinfo(Host.c_str(), nullptr, &Hints, &Found) != 0)
		return nullptr;
	std::string Addresses;
	for (addrinfo* At = Found; At; At = At->ai_next)
	{
		char Text[INET6_ADDRSTRLEN] = {};
		if (At->ai_family == AF_INET)
			inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(At->ai_addr)->sin_addr, Text, sizeof(Text));
		else if (At->ai_family == AF_INET6)
			inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(At->ai_addr)->sin6_addr, Text, sizeof(Text));
		else
			continue;
		std::string Address = Text;
		if (At->ai_family == AF_INET6)
			Address = '[' + Address + ']';
		if (Addresses.find(Address) != std::string::npos)
			continue;
		Addresses += (Addresses.empty() ? "" : ",") + Address;
	}
	freeaddrinfo(Found);
	if (Addresses.empty())
		return nullptr;
	return std::make_unique<HttpConnection>(Session, Host, Port, Addresses);
}

std::unique_ptr<HttpRequest> HttpRequest::Open(HttpConnection& Connection, const std::string& Verb,
	const std::string& Path, const std::string& Referrer, const std::vector<std::string>& AcceptTypes, uint32_t Flags)
{
	if (Path.empty() || Path[0] != '/')
		return nullptr;
	std::unique_ptr<HttpRequest> Request(new HttpRequest(Connection));
	Request->Handle = curl_easy_duphandle(Connection.Session.Template());
	if (!Request->Handle)
		return nullptr;
	Request->Flags = Flags;
	// A colon in the host means a bare IPv6 address, which needs brackets in a URL to keep its
	// colons apart from the one before the port.
	const std::string Host =
		Connection.Host.find(':') != std::string::npos ? "[" + Connection.Host + "]" : Connection.Host;
	const std::string Url = std::string(Flags & INTERNET_FLAG_SECURE ? "https://" : "http://") + Host + ":"
		+ std::to_string(Connection.Port) + Path;
	// A POST needs no custom verb, because Send sets CURLOPT_POST; null leaves the verb to
	// libcurl.
	if (curl_easy_setopt(Request->Handle, CURLOPT_URL, Url.c_str()) != CURLE_OK
		|| curl_easy_setopt(Request->Handle, CURLOPT_CUSTOMREQUEST, Verb == "POST" ? nullptr : Verb.c_str())
			!= CURLE_OK)
		return nullptr;
	if (!Referrer.empty())
		curl_easy_setopt(Request->Handle, CURLOPT_REFERER, Referrer.c_str());
	std::string Accept;
	for (const std::string& Type : AcceptTypes)
		Accept += (Accept.empty() ? "" : ", ") + Type;
	if (!Accept.empty() && !Request->AddHeader("Accept: " + Accept))
		return nullptr;
	// libcurl would otherwise wait for "100 Continue" before a large body.
	if (!Request->AddHeader("Expect:"))
		return nullptr;
	return Request;
}

HttpRequest::~HttpRequest()
{
	// The handle goes first, since libcurl does not copy the header list it was given. Both calls
	// accept null, which they get when Open gives up early.
	curl_easy_cleanup(Handle);
	curl_slist_free_all(Headers);
}

bool HttpRequest::AddHeader(const std::string& Line)
{
	// On failure curl_slist_append returns null and leaves the list intact, so Headers is replaced
	// only after success.
	curl_slist* Added = curl_slist_append(Headers, Line.c_str());
	if (!Added)
		return false;
	Headers = Added;
	return true;
}

namespace
{
	// Lives on Send's stack for one transfer. Chunk and Offset mark the next body byte to send.
	struct Transfer
	{
		const std::vector<std::string>* Chunks;
		size_t Chunk = 0;
		size_t Offset = 0;
		const Event* Cancel = nullptr;
		size_t MaxAnswer = 0;
		std::string Body;
		bool AnswerFull = false;
		bool HeadComplete = false;
	};

	// Fills the buffer across chunk borders, because returning 0 tells libcurl that the body has
	// ended. With chunks of 5 and 3 bytes and room for 6, it gives 5 + 1 and goes on at Chunk 1,
	// Offset 1. An empty chunk is stepped over.
	size_t ReadBody(char* Buffer, size_t Size, size_t Count, void* User)
	{
		Transfer& T = *static_cast<Transfer*>(User);
		size_t Room = Size * Count, Given = 0;
		while (Room > 0 && T.Chunk < T.Chunks->size())
		{
			const std::string& Chunk = (*T.Chunks)[T.Chunk];
			size_t Take = std::min(Room, Chunk.size() - T.Offset);
			std::copy_n(Chunk.data() + T.Offset, Take, Buffer + Given);
			Given += Take;
			Room -= Take;
			T.Offset += Take;
			if (T.Offset == Chunk.size())
			{
				T.Chunk++;
				T.Offset = 0;
			}
		}
		return Given;
	}

	// Gets one header line per call. A new status line clears the flag, so after an interim answer
	// such as 100 only the blank line of the following head sets it again.
	size_t ReadHead(char* Buffer, size_t Size, size_t Count, void* User)
	{
		Transfer& T = *static_cast<Transfer*>(User);
		std::string Line(Buffer, Size * Count);
		if (Line.rfind("HTTP/", 0) == 0)
			T.HeadComplete = false;
		else if (Line == "\r\n" || Line == "\n")
			T.HeadComplete = true;
		return Size * Count;
	}

	size_t ReadAnswer(char* Buffer, size_t Size, size_t Count, void* User)
	{
		Transfer& T = *static_cast<Transfer*>(User);
		size_t Take = std::min(Size * Count, T.MaxAnswer - T.Body.size());
		T.Body.append(Buffer, Take);
		if (T.Body.size() < T.MaxAnswer)
			return Size * Count;
		// One block is all the uploader reads: the rest of the answer is not waited for.
		T.AnswerFull = true;
		// A count other than the one offered makes libcurl stop with CURLE_WRITE_ERROR. With a
		// limit of 10 and two blocks of 6, the second takes 4 and returns 4. A block that just
		// fills the limit would look like success, so it returns the error value instead.
		return Take == Size * Count ? CURL_WRITEFUNC_ERROR : Take;
	}

	// libcurl also calls this while no data moves, so a cancel ends a stalled transfer too; a
	// nonzero result aborts it.
	int CheckCancel(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
	{
		const Transfer& T = *static_cast<Transfer*>(User);
		return T.Cancel && T.Cancel->IsSet() ? 1 : 0;
	}
}

HttpAnswer HttpRequest::Send(const std::vector<std::string>& Chunks, size_t MaxAnswer)
{
	Transfer T;
	T.Chunks = &Chunks;
	T.Cancel = Connection.Session.Limits().Cancel;
	T.MaxAnswer = MaxAnswer;
	// Announced as the body's length, so it must equal the bytes that ReadBody hands out.
	curl_off_t Total = 0;
	for (const std::string& Chunk : Chunks)
		Total += curl_off_t(Chunk.size());

	// Hands libcurl the addresses found by Connect, so it does no lookup of its own, while the URL
	// keeps the host name for the Host header and the certificate check.
	const std::string Resolve = Connection.Host + ":" + std::to_string(Connection.Port) + ":" + Connection.Addresses;
	curl_slist* Pinned = curl_slist_append(nullptr, Resolve.c_str());
	curl_easy_setopt(Handle, CURLOPT_RESOLVE, Pinned);
	curl_easy_setopt(Handle, CURLOPT_HTTPHEADER, Headers);
	curl_easy_setopt(Handle, CURLOPT_POST, 1L);
	curl_easy_setopt(Handle, CURLOPT_POSTFIELDSIZE_LARGE, Total);
	curl_easy_setopt(Handle, CURLOPT_READFUNCTION, ReadBody);
	curl_easy_setopt(Handle, CURLOPT_READDATA, &T);
	curl_easy_setopt(Handle, CURLOPT_HEADERFUNCTION, ReadHead);
	curl_easy_setopt(Handle, CURLOPT_HEADERDATA, &T);
	curl_easy_setopt(Handle, CURLOPT_WRITEFUNCTION, ReadAnswer);
	curl_easy_setopt(Handle, CURLOPT_WRITEDATA, &T);
	curl_easy_setopt(Handle, CURLOPT_NOPROGRESS, 0L);
	curl_easy_setopt(Handle, CURLOPT_XFERINFOFUNCTION, CheckCancel);
	curl_easy_setopt(Handle, CURLOPT_XFERINFODATA, &T);
	const CURLcode Result = curl_easy_perform(Handle);
	// The handle still points to the list, so the option is cleared before the list is freed.
	curl_easy_setopt(Handle, CURLOPT_RESOLVE, nullptr);
	curl_slist_free_all(Pinned);

	HttpAnswer Answer;
	curl_off_t Uploaded = 0;
	curl_easy_getinfo(Handle, CURLINFO_SIZE_UPLOAD_T, &Uploaded);
	// Stopping at a full answer counts as success. Otherwise the progress decides: a complete head
	// means the body failed, a fully sent request means no answer came, and 200 of 500 bytes sent
	// means sending failed. A cancel is sorted the same way.
	if (Result != CURLE_OK && !(Result == CURLE_WRITE_ERROR && T.AnswerFull))
		Answer.Failure = T.HeadComplete ? HttpFailure::AnswerBody
			: Uploaded >= Total         ? HttpFailure::NoAnswer
										: HttpFailure::Sending;
	// Stays 0 if no status line was received.
	long Status = 0;
	curl_easy_getinfo(Handle, CURLINFO_RESPONSE_CODE, &Status);
	Answer.StatusText = std::to_string(Status);
	Answer.Body = std::move(T.Body);
	return Answer;
}
