// Bridge from the ancillary data library to the shared-memory debug log.
#include "ancbase.h"

namespace {
AncReportHook gAncReportHook = nullptr;
}

void AncSetReportHook(AncReportHook hook) { gAncReportHook = hook; }

bool AncReportActive(int group) { return gAncReportHook != nullptr || ZUKDebug::IsActive(group); }

void AncReport(int group, int severity, const char* file, int line, const std::string& message) {
  if (gAncReportHook) gAncReportHook(group, severity, file, line, message);
  ZUKDebug::Report(group, severity, file, line, message);
}
