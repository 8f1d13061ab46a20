/* A stand-in launcher for the bootstrap's tests. With ZOR_TEST_LAUNCHER_RECORD set it writes
 * there its working folder, whether it leads a session of its own, its arguments and its open
 * descriptors, a line each ("cwd=", "own-session=", "arg=", "fd=N"); with
 * ZOR_TEST_LAUNCHER_WAIT set it then waits until it is ended. */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv)
{
	const char* record = getenv("ZOR_TEST_LAUNCHER_RECORD");
	if (record && *record)
	{
		char cwd[4096];
		char temporary[4096];
		int fds[256];
		int count = 0;
		DIR* open_fds = opendir("/proc/self/fd");
		if (open_fds)
		{
			struct dirent* entry;
			while ((entry = readdir(open_fds)) && count < 256)
				if (entry->d_name[0] != '.' && atoi(entry->d_name) != dirfd(open_fds))
					fds[count++] = atoi(entry->d_name);
			closedir(open_fds);
		}
		snprintf(temporary, sizeof(temporary), "%s.part", record);
		FILE* out = fopen(temporary, "w");
		if (!out)
			return 3;
		fprintf(out, "cwd=%s\n", getcwd(cwd, sizeof(cwd)) ? cwd : "?");
		fprintf(out, "own-session=%d\n", getsid(0) == getpid());
		for (int i = 1; i < argc; i++)
			fprintf(out, "arg=%s\n", argv[i]);
		for (int i = 0; i < count; i++)
			fprintf(out, "fd=%d\n", fds[i]);
		fclose(out);
		rename(temporary, record);
	}
	if (getenv("ZOR_TEST_LAUNCHER_WAIT"))
		for (;;)
			pause();
	return 0;
}
