#pragma once
// The temporary file of the atomic write in flight, as the handlers of SIGTERM, SIGINT and
// SIGHUP know it (RemoveWriteInFlightOnSignals, Files.h). Each step that makes, renames or
// removes the file and changes what the handlers know holds those signals off in between, so
// a signal finds the file known exactly while it is there. Writes are made one at a time, on
// the thread that installed the handlers.
#include <string>

namespace tl::inflight {

// mkstemp on `nameTemplate` (its final XXXXXX replaced); the file made is known from then on.
// The descriptor, or -1 with errno set.
int CreateTemporary(std::string& nameTemplate);
// Renames the known temporary file over `target`; once renamed it is known no more. 0, or the
// errno of the rename (the file is then still known).
int RenameTemporary(const std::string& temporary, const std::string& target);
// Removes the known temporary file; it is known no more.
void RemoveTemporary(const std::string& temporary);

} // namespace tl::inflight
