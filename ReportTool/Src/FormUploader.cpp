/*
 * Gathers files in memory and uploads them as one multipart/form-data POST. The calls go in the
 * order Open, OpenRequest, AddFile for each file, then Send; a step without its predecessor fails
 * with its own ErrorCode. Send uses up the request but keeps the session and connection, so the
 * next upload starts at OpenRequest.
 */
#include "FormUploader.h"

#include "Platform/FilePaths.h"
#include "Platform/FileSystem.h"

#include <cstdio>
#include <cstdlib>

const char* const FormDefaultAcceptTypes[8] = {"image/gif", "image/x-xbitmap", "image/jpeg", "image/pjpeg",
	"application/vnd.ms-powerpoint", "application/vnd.ms-excel", "application/msword", "*/*"};

FormUploader::~FormUploader()
{
	// The request uses the connection and the connection uses the session, so they are released in
	// that order.
	Request.reset();
	Connection.reset();
	Session.reset();
}

bool FormUploader::Fail(int Code)
{
	ErrorCode = Code;
	return false;
}

// Cuts Bytes into pieces of at most FormChunkSize; empty input adds nothing. Counting them in
// TotalBytes is left to the caller.
void FormUploader::Append(const std::string& Bytes, std::vector<std::string>& To) const
{
	for (size_t At = 0; At < Bytes.size(); At += FormChunkSize)
		To.push_back(Bytes.substr(At, FormChunkSize));
}

bool FormUploader::Open(const std::string& Host, uint16_t Port)
{
	if (Session || Connection)
		return Fail(ERROR_AlreadyOpen);
	if (Host.empty())
		return Fail(ERROR_NoServerName);
	Session = HttpSession::Open("Microsoft Internet Explorer", Limits);
	if (!Session)
		return Fail(ERROR_SessionFailed);
	Connection = HttpConnection::Connect(*Session, Host, Port);
	if (!Connection)
	{
		// A session left behind would make the next Open fail as already open.
		Session.reset();
		return Fail(ERROR_ConnectFailed);
	}
	Chunks.clear();
	TotalBytes = 0;
	return true;
}

bool FormUploader::OpenRequest(const std::string& ObjectPath, const std::string& Referrer,
	const std::vector<std::string>& AcceptTypes, uint32_t Flags)
{
	if (!Session || !Connection)
		return Fail(ERROR_NotConnected);
	// A request that is already open is kept, and the arguments of this call are ignored.
	if (Request)
	{
		ErrorCode = ERROR_None;
		return true;
	}
	std::vector<std::string> Accept = AcceptTypes;
	if (Accept.empty())
		Accept.assign(std::begin(FormDefaultAcceptTypes), std::end(FormDefaultAcceptTypes));
	Request = HttpRequest::Open(
		*Connection, "POST", ObjectPath, Referrer, Accept, Flags | INTERNET_FLAG_RELOAD | INTERNET_FLAG_RESYNCHRONIZE);
	if (!Request || !Request->AddHeader("Accept-Language: ko")
		|| !Request->AddHeader("Content-Type: multipart/form-data; boundary=" FORM_BOUNDARY)
		|| !Request->AddHeader("Accept-Encoding: gzip, deflate"))
	{
		Request.reset();
		return Fail(ERROR_RequestFailed);
	}
	return true;
}

bool FormUploader::AddFile(const std::string& FieldName, const std::string& Path)
{
	if (!Request)
		return Fail(ERROR_AddFileNoRequest);
	struct stat Info;
	FileHandle File = OpenRegularFile(Path, &Info);
	if (!File)
		return Fail(ERROR_FileOpenFailed);

	// The part is built apart from Chunks, so a file that fails halfway leaves the body as it was.
	std::vector<std::string> Part;
	const std::string Name = BaseName(Path);
	// The first snprintf only measures; the second writes, with its terminating null landing on
	// the string's own.
	std::string Header(std::snprintf(nullptr, 0, FORM_PART_HEADER, FieldName.c_str(), Name.c_str()), '\0');
	std::snprintf(Header.data(), Header.size() + 1, FORM_PART_HEADER, FieldName.c_str(), Name.c_str());
	Append(Header, Part);
	for (uint64_t Left = uint64_t(Info.st_size); Left > 0;)
	{
		std::string Chunk(size_t(std::min<uint64_t>(Left, FormChunkSize)), '\0');
		// The size was taken at opening, so a file that has shrunk since then fails here, and
		// bytes added later are not sent.
		if (ReadFully(File.Get(), Chunk.data(), Chunk.size()) != long(Chunk.size()))
			return Fail(ERROR_FileReadFailed);
		Left -= Chunk.size();
		Part.push_back(std::move(Chunk));
	}
	Part.push_back(FORM_PART_END);

	for (std::string& Chunk : Part)
	{
		TotalBytes += Chunk.size();
		Chunks.push_back(std::move(Chunk));
	}
	return true;
}

bool FormUploader::Send()
{
	if (!Request)
		return Fail(ERROR_SendNoRequest);
	Append(FORM_CLOSING_LINE, Chunks);
	TotalBytes += sizeof(FORM_CLOSING_LINE) - 1;

	const HttpAnswer Answer = Request->Send(Chunks, FormResponseSize);
	// Request and body are dropped before the result is looked at, so a retry after a failure must
	// add its files again.
	Request.reset();
	TotalBytes = 0;
	Chunks.clear();
	switch (Answer.Failure)
	{
	case HttpFailure::Sending:
		return Fail(ERROR_SendFailed);
	case HttpFailure::NoAnswer:
		return Fail(ERROR_EndRequestFailed);
	case HttpFailure::AnswerBody:
		return Fail(ERROR_ReadAnswerFailed);
	case HttpFailure::None:
		break;
	}
	Response = Answer.Body;
	// Returning true means that an answer came, whatever its status: a 404 ends up here too.
	StatusCode = std::atoi(Answer.StatusText.c_str());
	return true;
}
