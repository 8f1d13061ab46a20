// The tool's resources: its three dialogs, its icon and its string table, and the texts of
// the report steps.
#pragma once

#include "Platform/DialogTemplate.h"

#include <string>

constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_REPORTTOOL_DIALOG = 102;
constexpr int IDD_PROGRESS = 129;
constexpr int IDR_MAINFRAME = 131; // the icon
constexpr int IDS_ABOUTBOX = 101;
constexpr int IDS_SOCKETS_INIT_FAILED = 103;
constexpr int IDC_STATUS_TEXT = 1000;
constexpr int IDC_DETAIL_TEXT = 1002;
constexpr int IDM_ABOUTBOX = 16; // system-menu command of the about box (16 to 31 open it)
constexpr int IDC_START = IDOK; // "진단 시작"

const DialogTemplate& MainDialogTemplate();
const DialogTemplate& AboutDialogTemplate();
const DialogTemplate& ProgressDialogTemplate();

// The string table; "" for an id it does not hold.
std::string LoadResourceString(int Id);

// Texts of the report steps.
namespace ReportTexts
{
	inline constexpr const char* CopyingCrashLogs = "충돌 로그 복사중...";
	inline constexpr const char* CheckingDirectX = "DirectX 체크중...";
	inline constexpr const char* CheckingClient = "클라이언트 버젼 체크중...";
	inline constexpr const char* Compressing = "리포트 압축중...";
	inline constexpr const char* Sending = "리포트 전송중...";
	inline constexpr const char* Finished = "완료";
	inline constexpr const char* Cancelling = "중단중..";
	inline constexpr const char* Completed =
		"진단 보고서 생성 및 전송이 완료되었습니다.\n진단 보고서의 내용은 조르반타 "
		"개발팀에서 처리가 되는 대로 결과를 알려드리겠습니다.";
}
