#pragma once
// The version probe of an exchange file and the report of its codes (shared with the converter's).

#include <string>

// 0 a version above 2.0 up to 2.4, 3 the file cannot be opened, 4 below 2.0, 5 above 2.4, 6 exactly 2.0
// (to be converted), 7 no version number (a corrupt or short file).
int tvProbeExchangeFile(const std::string& path);

// True for 0 and 6 (go on); otherwise the code's message is shown and false returned. The message of a
// lack of space names the temporary folder.
bool tvReportExchangeProbe(int code, const std::string& temporaryFolder);
