// The facade's exchange-file entries.
#include "hvpexImpExp.h"
#include "hvpexLibrary.h"

// Passes the calls on to the functions that do the file work. Export and import give 0 when there
// is no implementation object; reading the file info needs none.
int hvpexLibrary::ExportFile(const char* path, hvpexImpExpData* data) {
    return m_impl ? hvpexWriteExchangeFile(path, data, m_impl) : 0;
}

int hvpexLibrary::ImportFile(const char* path, hvpexImpExpData* data) {
    return m_impl ? hvpexReadExchangeFile(path, data, m_impl) : 0;
}

int hvpexLibrary::ReadFileInfo(const char* path, char* out, size_t size) {
    return hvpexReadFileInfo(path, out, size);
}

int hvpexLibrary::ReadFileInfo(const char* path, std::string& out) {
    return hvpexReadFileInfo(path, out);
}
