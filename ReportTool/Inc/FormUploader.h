// A multipart form upload: the body is collected in chunks of at most 2048 bytes, announced
// by its total length and written chunk by chunk.
#pragma once

#include "Platform/HttpClient.h"

#include <memory>
#include <string>
#include <vector>

// The form's multipart constants (27 hyphens in the boundary, 29 on the delimiter lines).
#define FORM_BOUNDARY "---------------------------7d137f1480712"
#define FORM_PART_HEADER                                                                                               \
	"-----------------------------7d137f1480712\r\nContent-Disposition: form-data; name=\"%s\"; "                      \
	"filename=\"%s\"\r\n\r\n"
#define FORM_PART_END "\r\n"
#define FORM_CLOSING_LINE "-----------------------------7d137f1480712--\r\n"

constexpr size_t FormChunkSize = 2048;
constexpr size_t FormResponseSize = 2047;

extern const char* const FormDefaultAcceptTypes[8];

class FormUploader
{
public:
	enum EError
	{
		ERROR_None = 0,
		ERROR_AlreadyOpen = 1,
		ERROR_NoServerName = 2,
		ERROR_SessionFailed = 3,
		ERROR_ConnectFailed = 4,
		ERROR_NotConnected = 6,
		ERROR_RequestFailed = 7,
		ERROR_AddFileNoRequest = 10,
		ERROR_FileOpenFailed = 11,
		ERROR_FileReadFailed = 12,
		ERROR_SendNoRequest = 13,
		ERROR_SendFailed = 14,
		ERROR_ShortWrite = 15,
		ERROR_EndRequestFailed = 16,
		ERROR_ReadAnswerFailed = 17,
	};

	int ErrorCode = ERROR_None;
	std::string Response;
	int StatusCode = 0;
	std::unique_ptr<HttpSession> Session;
	std::unique_ptr<HttpConnection> Connection;
	std::unique_ptr<HttpRequest> Request;
	std::vector<std::string> Chunks;
	size_t TotalBytes = 0;

	explicit FormUploader(const HttpLimits& Limits = HttpLimits()) : Limits(Limits) {}
	~FormUploader();
	FormUploader(const FormUploader&) = delete;
	FormUploader& operator=(const FormUploader&) = delete;

	bool Open(const std::string& Host, uint16_t Port);
	// AcceptTypes empty: FormDefaultAcceptTypes.
	bool OpenRequest(const std::string& ObjectPath, const std::string& Referrer,
		const std::vector<std::string>& AcceptTypes, uint32_t Flags);
	// The part of one file, read before anything is added: on 11 or 12 the body is unchanged.
	bool AddFile(const std::string& FieldName, const std::string& Path);
	bool Send();

private:
	bool Fail(int Code);
	void Append(const std::string& Bytes, std::vector<std::string>& To) const;
	HttpLimits Limits;
};
