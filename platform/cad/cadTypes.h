#pragma once

#include <cstdint>
#include <string>

// Result of every host and plug-in operation: callers test only the sign.
using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

inline bool cadSucceeded(HRESULT rc) {
    return rc >= 0;
}

// Automation strings travel as UTF-8.
using cadBSTR = std::string;
